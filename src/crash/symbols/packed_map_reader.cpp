/*
 * Turns a packed debug-info block into a map of segments, publics and lines. ReadPackedDebugInfo
 * fills a scratch map that carries the target's ranges, file name and identity. ReadBlock checks
 * the header, trailing padding and format flags, decrypts and checks the body, unpacks it, and
 * hands the result to ReadEntries, which reads it through TPackedReader. Any failure returns false
 * and leaves the caller's map unchanged, since only a complete read is moved into it.
 */
#include <cstring>
#include <new>
#include <optional>

#include "base/number_text.h"
#include "codec/blowfish.h"
#include "codec/packed_block.h"
#include "crash/symbols/mini_stream.h"
#include "crash/symbols/packed_map.h"
#include "crash/symbols/packed_map_format.h"

namespace palvetta {

namespace {

// Reads four bytes at at as a little-endian number, the byte at at being the lowest. Nothing is
// checked here, so the caller must make sure at + 4 fits in the data.
uint32_t GetU32(std::string_view in, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  return value;
}

// Reads the unpacked data; every read is checked, so damage ends in nullopt.
class TPackedReader {
 public:
  explicit TPackedReader(std::string_view data) : FStream(data.data(), data.size()) {}

  std::optional<uint8_t> U8() {
    uint8_t value = 0;
    if (FStream.Read(&value, 1) != 1) return std::nullopt;
    return value;
  }
  std::optional<uint32_t> U32() {
    uint8_t bytes[4];
    if (FStream.Read(bytes, 4) != 4) return std::nullopt;
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24);
  }
  // A byte other than kPackedLongInteger is a sign-extended step: 0xFC gives 0xFFFFFFFC, which,
  // added to an unsigned total, subtracts 4. The marker byte itself is followed by a full 32-bit
  // value.
  std::optional<uint32_t> Integer() {
    const auto first = U8();
    if (!first) return std::nullopt;
    if (*first == kPackedLongInteger) return U32();
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*first)));
  }
  // A one-byte length, then that many bytes; the length is checked against what remains, so the
  // read below is always whole.
  std::optional<std::string> Name() {
    const auto length = U8();
    if (!length || *length > FStream.Remaining()) return std::nullopt;
    std::string name(*length, '\0');
    FStream.Read(name.data(), *length);
    return name;
  }
  // A count of entries of at least minBytes each that the rest of the data can hold, so
  // a damaged count cannot make us reserve more than the data.
  std::optional<uint32_t> Count(size_t minBytes) {
    const auto count = U32();
    if (!count || *count > FStream.Remaining() / minBytes) return std::nullopt;
    return count;
  }
  size_t Remaining() const { return FStream.Remaining(); }

 private:
  TMiniStream FStream;
};

bool ReadEntries(std::string_view data, bool withNames, TMapFile& map) {
  TPackedReader in(data);
  const uintptr_t base = map.Ranges().BaseOfCode;

  // Each segment takes at least 9 bytes: start and length (4 each) plus a name-length byte or a
  // flag byte.
  const auto segments = in.Count(9);
  if (!segments) return false;
  for (uint32_t i = 0; i < *segments; ++i) {
    const auto start = in.U32();
    const auto length = in.U32();
    if (!start || !length) return false;
    bool lineNumbers = false;
    std::string name;
    if (withNames) {
      auto read = in.Name();
      if (!read) return false;
      name = std::move(*read);
    } else {
      const auto flag = in.U8();
      if (!flag || *flag > 1) return false;
      lineNumbers = *flag != 0;
      name = "segment%" + std::to_string(i);
    }
    map.AddSegment(true, false, false, false, std::move(name), *length, base + *start, lineNumbers);
  }
  map.SortSegments();

  // With names, a public takes at least a name-length byte and a step byte; without names, just
  // the step byte.
  const auto publics = in.Count(withNames ? 2 : 1);
  if (!publics) return false;
  uint32_t offset = 0;
  for (uint32_t i = 0; i < *publics; ++i) {
    std::string name;
    if (withNames) {
      auto read = in.Name();
      if (!read) return false;
      name = std::move(*read);
    } else {
      name = "public%" + std::to_string(i);
    }
    // The first offset is absolute and later ones are steps from the one before, so offsets 0x100,
    // 0x108 and 0x104 are stored as 0x100, 8 and -4.
    const auto step = i == 0 ? in.U32() : in.Integer();
    if (!step) return false;
    offset = i == 0 ? *step : offset + *step;
    map.AddPublic(true, std::move(name), base + offset);
  }
  map.SortPublics();

  const auto lines = in.Count(2);
  if (!lines) return false;
  // A block without names is written without lines (the segments' flags stand for them);
  // lines there could never be written back, so such a block is not one of ours.
  if (!withNames && *lines != 0) return false;
  uint32_t line = 0;
  offset = 0;
  for (uint32_t i = 0; i < *lines; ++i) {
    const auto lineStep = i == 0 ? in.U32() : in.Integer();
    const auto addressStep = i == 0 ? in.U32() : in.Integer();
    if (!lineStep || !addressStep) return false;
    line = i == 0 ? *lineStep : line + *lineStep;
    offset = i == 0 ? *addressStep : offset + *addressStep;
    map.AddLine(static_cast<int32_t>(line), base + offset, false);
  }
  map.SortLines();

  // Exactly four bytes left are the entry point's offset from the code base. No bytes left means
  // no entry point, and any other count rejects the block.
  if (in.Remaining() == 4) {
    map.SetEntryPoint(base + *in.U32());
  } else if (in.Remaining() != 0) {
    return false;
  }
  return true;
}

bool ReadBlock(std::string_view block, TMapFile& map) {
  if (block.size() < kPackedHeaderOld || block.substr(0, kPackedSignature.size()) != kPackedSignature) return false;
  const uint32_t bodyLength = GetU32(block, 14);
  const uint32_t version = GetU32(block, 18);
  if (version != kPackedVersionOld && version != kPackedVersionNew) return false;
  const size_t headerSize = version == kPackedVersionNew ? kPackedHeaderNew : kPackedHeaderOld;
  if (block.size() < headerSize || bodyLength > block.size() - headerSize) return false;
  // Only the zero padding to a multiple of 4 may follow the body.
  const size_t used = headerSize + bodyLength;
  // If header and body use 37 bytes, say, the block may be 37 to 40 bytes long, and every byte
  // after the 37th must be zero.
  if (block.size() - used >= 4 || block.find_first_not_of('\0', used) != std::string_view::npos) return false;

  bool withNames = true;
  std::optional<uint32_t> checksum;
  if (version == kPackedVersionNew) {
    const uint32_t dateStamp = GetU32(block, 22);
    checksum = GetU32(block, 26);
    const uint32_t flags = GetU32(block, 30);
    if ((flags & ~kPackedFlagNoNames) != 0) return false;  // a later format we cannot read
    const std::string identity =
        PackedDebugInfoIdentity(static_cast<uint32_t>((used + 3) / 4 * 4), dateStamp, *checksum);
    // A map that already holds an identity accepts only a block with the same one. The identity
    // counts the padded total: 37 bytes used give (37 + 3) / 4 * 4 = 40.
    if (!map.MinDebugInfo().empty() && map.MinDebugInfo() != identity) return false;
    withNames = (flags & kPackedFlagNoNames) == 0;
    // Only a block without names leaves its identity in the map; a named block clears it.
    map.SetMinDebugInfo(withNames ? std::string() : identity);
  } else {
    map.SetMinDebugInfo({});
  }

  std::string body(block.substr(headerSize, bodyLength));
  // At least 12 bytes are needed for the checksum word at offset 8, which is compared only after
  // decryption.
  if (body.size() < 12 || !BlowfishDecryptStr(body, PackedPassPhrase(bodyLength))) return false;
  if (checksum && GetU32(body, 8) != *checksum) return false;
  const std::string data = UnpackCompressed(body);
  if (data.empty()) return false;
  return ReadEntries(data, withNames, map);
}

}  // namespace

std::string PackedDebugInfoIdentity(uint32_t totalLength, uint32_t dateStamp, uint32_t checksum) {
  return CardToHexPadA(totalLength, 8) + ", " + CardToHexPadA(dateStamp, 8) + ", " + CardToHexPadA(checksum, 8);
}

bool ReadPackedDebugInfo(std::string_view block, TMapFile& map) {
  try {
    // The scratch map copies the target's code-only setting, ranges, file name and identity, so
    // ReadBlock can place addresses and compare identities. The target stays as it was until the
    // read succeeds.
    TMapFile read(map.CodeOnly());
    read.SetRanges(map.Ranges());
    read.SetModuleFileName(map.ModuleFileName());
    read.SetMinDebugInfo(map.MinDebugInfo());
    if (!ReadBlock(block, read)) return false;
    read.SetValid(true);
    map = std::move(read);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace palvetta
