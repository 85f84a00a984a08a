/*
 * Tests the packed debug-info block. Maps come from the symbol fixture or are built by hand, are
 * written with ExportPackedDebugInfo or TMapFile::Export, and are read back with
 * ReadPackedDebugInfo into a map that holds only the code ranges. The result is then compared
 * entry by entry. Further cases move the load address, try the export options and the identity
 * string, refuse cut, altered or malformed blocks, cut long names and match a golden file.
 */
#include "crash/symbols/packed_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "crash/symbols/packed_map_format.h"
#include "symbol_map_fixture.h"

namespace palvetta {
namespace {

// 2026-12-11 05:40:00 as DOS date and time.
constexpr uint32_t kStamp = (46u << 9 | 12u << 5 | 11u) << 16 | (5u << 11 | 40u << 5);

// Copies only the code ranges, so the reader fills an otherwise empty map and resolves the block
// against the same load base as the original.
TMapFile EmptyMapLike(const TMapFile& original) {
  TMapFile map;
  map.SetRanges(original.Ranges());
  return map;
}

// Each count is asserted before its loop, so a mismatch stops the test instead of indexing past
// the shorter map; entries are compared by index, so both maps must keep the same order.
void ExpectSameEntries(const TMapFile& expected, const TMapFile& actual) {
  ASSERT_EQ(actual.SegmentCount(), expected.SegmentCount());
  for (int i = 0; i < expected.SegmentCount(); ++i) {
    EXPECT_EQ(actual.FindSegment(i).Unit_, expected.FindSegment(i).Unit_);
    EXPECT_EQ(actual.FindSegment(i).StartAddress, expected.FindSegment(i).StartAddress);
    EXPECT_EQ(actual.FindSegment(i).Length, expected.FindSegment(i).Length);
  }
  ASSERT_EQ(actual.PublicCount(), expected.PublicCount());
  for (int i = 0; i < expected.PublicCount(); ++i) {
    EXPECT_EQ(actual.FindPublic(i).Name, expected.FindPublic(i).Name);
    EXPECT_EQ(actual.FindPublic(i).Address, expected.FindPublic(i).Address);
  }
  ASSERT_EQ(actual.LineCount(), expected.LineCount());
  for (int i = 0; i < expected.LineCount(); ++i) {
    EXPECT_EQ(actual.Lines()[static_cast<size_t>(i)].Line, expected.Lines()[static_cast<size_t>(i)].Line);
    EXPECT_EQ(actual.Lines()[static_cast<size_t>(i)].Address, expected.Lines()[static_cast<size_t>(i)].Address);
  }
  EXPECT_EQ(actual.EntryPoint(), expected.EntryPoint());
}

// A map far from the code base with long jumps and lines that go back, so that both
// forms of packed integers and negative differences are written.
TMapFile WideMap() {
  TMapFile map;
  // The code range reaches 0x80000000 bytes past the code base, so the segment at 0x7FFF0000 and
  // the last address lie inside it.
  map.SetRanges(TCodeRanges{kSampleImageBase, kSampleCodeBase, kSampleCodeBase + 0x80000000u, 0, 0});
  map.AddSegment(true, true, false, false, "wide.cpp", 0x7FFF0000u, 0x10);
  map.SortSegments();
  // Address steps are 1, 0x7F, 1, 0xFFF6F and 0x7FEF0000; line steps are -10, +127, -100116, -6
  // and +70005 (for example 1 - 100117 = -100116).
  const uintptr_t addresses[] = {0x10, 0x11, 0x90, 0x91, 0x100000, 0x7FFF0000u};
  const int32_t lines[] = {100000, 99990, 99990 + 127, 1, -5, 70000};
  for (size_t i = 0; i < std::size(addresses); ++i) {
    map.AddPublic(true, "f" + std::to_string(i), addresses[i], true);
    map.AddLine(lines[i], kSampleCodeBase + addresses[i], false);
  }
  // An invalid map exports an empty string, as InvalidMapsExportNothing checks, so the hand-built
  // map must be marked valid.
  map.SetValid(true);
  return map;
}

TEST(PackedMap, RoundTripsEveryEntry) {
  for (const TMapFile& original : {SampleSymbolMap(true), WideMap()}) {
    for (bool newFormat : {true, false}) {
      SCOPED_TRACE(newFormat ? "version 3" : "version 2");
      const std::string block = ExportPackedDebugInfo(original, TExportOptions{newFormat, false, false}, kStamp);
      ASSERT_FALSE(block.empty());
      // Blocks of either format come out as a whole number of four-byte units.
      EXPECT_EQ(block.size() % 4, 0u);
      TMapFile read = EmptyMapLike(original);
      ASSERT_TRUE(ReadPackedDebugInfo(block, read));
      EXPECT_TRUE(read.Valid());
      // A block that carries names leaves MinDebugInfo empty; a block without names fills it with
      // its identity, as the next tests show.
      EXPECT_TRUE(read.MinDebugInfo().empty());
      ExpectSameEntries(original, read);
    }
  }
}

TEST(PackedMap, ReadsBackRelativeToWhereTheModuleIsLoaded) {
  const TMapFile original = SampleSymbolMap(true);
  const std::string block = original.Export(true, false, false);
  TMapFile moved;
  TCodeRanges ranges = original.Ranges();
  // The image base, code base and top all move by the same shift, so the expected addresses are
  // the fixture's offsets plus shift. Finding them shows the block stores positions relative to
  // the module.
  const uintptr_t shift = 0x7FF600000000 - kSampleImageBase;
  ranges.HInstance += shift;
  ranges.BaseOfCode += shift;
  ranges.TopOfCode += shift;
  moved.SetRanges(ranges);
  ASSERT_TRUE(ReadPackedDebugInfo(block, moved));
  EXPECT_EQ(moved.FindPublic(kSampleCodeBase + shift + 0x24).Name, "AlphaHelper(int)");
  EXPECT_EQ(moved.FindLine(kSampleCodeBase + shift + 0x24), 30);
  EXPECT_EQ(moved.FindSegment(true, kSampleCodeBase + shift + 0x24).Unit_, "alpha.cpp");
}

TEST(PackedMap, ExportLeavesDataOutAndHidesUglyItemsOnRequest) {
  TMapFile original = SampleSymbolMap(false);
  // NoLines() gets no line entry, which is what the third export option hides; SortPublics puts
  // the appended entry back into address order before export.
  original.AddPublic(true, "NoLines()", kSampleCodeBase + 0x90);
  original.SortPublics();
  const std::string block = ExportPackedDebugInfo(original, TExportOptions{true, false, true}, kStamp);
  TMapFile read = EmptyMapLike(original);
  ASSERT_TRUE(ReadPackedDebugInfo(block, read));
  EXPECT_EQ(read.SegmentCount(), 3) << "the data segment is not written";
  EXPECT_EQ(read.PublicCount(), 5);
  EXPECT_EQ(read.FindPublic(kSampleCodeBase + 0x90).Name, "") << "no line number: hidden";
  EXPECT_EQ(read.FindPublic(kSampleCodeBase + 0x40).Name, "Beta()");
}

TEST(PackedMap, WithoutNamesTheSegmentsTellWhetherTheyHaveLines) {
  TMapFile original = SampleSymbolMap(true);
  original.AddSegment(true, true, false, true, "nolines.cpp", 0x10, 0x200);
  // The second option leaves names out, so the reader gets no line entries and the lookups below
  // rest on the segments alone.
  const std::string block = ExportPackedDebugInfo(original, TExportOptions{true, true, false}, kStamp);
  TMapFile read = EmptyMapLike(original);
  ASSERT_TRUE(ReadPackedDebugInfo(block, read));
  EXPECT_EQ(read.LineCount(), 0);
  EXPECT_EQ(read.FindLine(kSampleCodeBase + 0x10), -1);
  EXPECT_EQ(read.FindLine(kSampleCodeBase + 0x204), 0);
  // Without names the reader returns placeholder names formed from a number.
  EXPECT_EQ(read.FindPublic(kSampleCodeBase + 0x44).Name, "public%2");
  EXPECT_EQ(read.FindSegment(true, kSampleCodeBase + 0x44).Unit_, "segment%1");
  // 31 is the length of an identity in the form checked by IdentityJoinsThreePaddedHexNumbers:
  // three nine-character "$"-and-eight-digit numbers plus two ", " separators, 27 + 4.
  ASSERT_EQ(read.MinDebugInfo().size(), 31u);

  // A map that knows which block it belongs to refuses any other.
  TMapFile expecting = EmptyMapLike(original);
  expecting.SetMinDebugInfo(read.MinDebugInfo());
  EXPECT_TRUE(ReadPackedDebugInfo(block, expecting));
  // kStamp + 1 changes only the stamp, which is part of the identity, so the map that holds the
  // first block's identity refuses this one.
  const std::string other = ExportPackedDebugInfo(original, TExportOptions{true, true, false}, kStamp + 1);
  EXPECT_FALSE(ReadPackedDebugInfo(other, expecting));
}

TEST(PackedMap, IdentityJoinsThreePaddedHexNumbers) {
  EXPECT_EQ(PackedDebugInfoIdentity(0x1C4, 0x5B8C2D8B, 0xDEADBEEF), "$000001c4, $5b8c2d8b, $deadbeef");
}

TEST(PackedMap, RefusesEveryDamagedBlockAndLeavesTheMapAsItWas) {
  const TMapFile original = SampleSymbolMap(true);
  const std::string block = ExportPackedDebugInfo(original, TExportOptions{true, false, false}, kStamp);
  TMapFile kept = SampleSymbolMap(true);
  kept.SetValid(false);
  // The 16-bit little-endian value in bytes 14 and 15, plus kPackedHeaderNew, gives how far the
  // block's content reaches. Every prefix shorter than that must be refused.
  const size_t used = kPackedHeaderNew + (static_cast<uint8_t>(block[14]) | static_cast<uint8_t>(block[15]) << 8);
  for (size_t length = 0; length < used; ++length) {
    EXPECT_FALSE(ReadPackedDebugInfo(block.substr(0, length), kept)) << "cut to " << length;
  }
  for (size_t at = 0; at < block.size(); ++at) {
    std::string damaged = block;
    // XOR with 0x41 changes every byte it touches, so each position is tried with a value it did
    // not have.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x41);
    if (at >= 22 && at < 26) continue;  // the date stamp is only part of the identity
    EXPECT_FALSE(ReadPackedDebugInfo(damaged, kept)) << "byte " << at;
  }
  EXPECT_FALSE(ReadPackedDebugInfo(block + "\1\0\0\0", kept)) << "more than padding";
  // After all these refusals the map keeps its earlier state: still invalid and still holding the
  // fixture's publics.
  EXPECT_FALSE(kept.Valid());
  EXPECT_EQ(kept.PublicCount(), original.PublicCount());
}

std::string U32Bytes(uint32_t value) {
  std::string bytes;
  // Little-endian order: U32Bytes(0x506C00) gives the bytes 00 6C 50 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

// Unpacked data in an intact envelope: what is accepted must write back into a block that
// reads again to as many entries; what the writer could not make is refused.
TEST(PackedMap, AcceptsOnlyDataThatWritesBackTheSame) {
  // One segment at 0x1000000 of length 0 (its name or line flag a zero byte), no publics,
  // one line (0 at 0x506C00).
  const std::string oneLine = U32Bytes(1) + U32Bytes(0x1000000) + U32Bytes(0) + '\0' + U32Bytes(0) +
                              U32Bytes(1) + U32Bytes(0) + U32Bytes(0x506C00);
  std::string flagTwo = oneLine;
  // Byte 12 is the segment's name or line-flag byte. It follows the count, address and length,
  // which sit at offsets 0, 4 and 8.
  flagTwo[12] = 2;
  struct TCase {
    const char* what;
    std::string data;
    bool noNames;
    bool accepted;
  };
  const TCase cases[] = {
      {"a line in a block with names", oneLine, false, true},
      {"a line in a block without names, which never holds lines", oneLine, true, false},
      {"a segment with lines in a block without names", U32Bytes(1) + U32Bytes(0) + U32Bytes(0x10) + '\1' +
                                                            U32Bytes(0) + U32Bytes(0), true, true},
      {"a segment's line flag above 1", flagTwo, true, false},
      {"an entry point after the lines", oneLine + U32Bytes(0x20), false, true},
      {"two bytes after the lines", oneLine + std::string(2, '\0'), false, false},
  };
  // TopOfCode is 0x2000000 past the code base, so the segment at 0x1000000 lies inside the range.
  const TCodeRanges ranges{kSampleImageBase, kSampleCodeBase, kSampleCodeBase + 0x2000000, 0, 0};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.what);
    TMapFile read;
    read.SetRanges(ranges);
    ASSERT_EQ(ReadPackedDebugInfo(WrapPackedData(test.data, true, test.noNames, kStamp), read), test.accepted);
    if (!test.accepted) continue;
    // The accepted map, written back with the same names flag and read again, must give the same
    // entries as the first read.
    const std::string again = ExportPackedDebugInfo(read, TExportOptions{true, test.noNames, false}, kStamp);
    TMapFile reread;
    reread.SetRanges(ranges);
    ASSERT_TRUE(ReadPackedDebugInfo(again, reread));
    ExpectSameEntries(read, reread);
  }
}

TEST(PackedMap, LongNamesAreCutWithoutSplittingACharacter) {
  TMapFile original = SampleSymbolMap(true);
  // 254 bytes, then a two-byte character that would end at byte 256.
  const std::string name = std::string(254, 'n') + "\xC3\xA4" + "tail";
  original.AddPublic(true, name, kSampleCodeBase + 0x1C0);
  original.SortPublics();
  TMapFile read = EmptyMapLike(original);
  ASSERT_TRUE(ReadPackedDebugInfo(original.Export(true, false, false), read));
  // The 254 bytes plus the two-byte character would reach byte 256. The expected name ends after
  // the 254 ASCII bytes, so the cut drops the whole character and the tail instead of keeping its
  // first byte.
  EXPECT_EQ(read.FindPublic(kSampleCodeBase + 0x1C0).Name, std::string(254, 'n'));
}

TEST(PackedMap, InvalidMapsExportNothing) {
  TMapFile map;
  EXPECT_EQ(map.Export(true, false, false), "");
}

TEST(PackedMap, SmallMapMatchesItsGoldenFile) {
  const std::string block = ExportPackedDebugInfo(SampleSymbolMap(true), TExportOptions{true, false, false}, kStamp);
  const std::string path = std::string(PALVETTA_SYMBOLS_GOLDEN) + "/small_map.swd";
  if (std::getenv("PALVETTA_UPDATE_GOLDEN") != nullptr) {
    // With PALVETTA_UPDATE_GOLDEN set, the file is rewritten from this run first and the
    // comparison below passes by construction; without it, any change in the written bytes shows
    // up as a mismatch.
    std::ofstream(path, std::ios::binary) << block;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path;
  std::stringstream golden;
  golden << file.rdbuf();
  EXPECT_EQ(block, golden.str());
  TMapFile read = EmptyMapLike(SampleSymbolMap(true));
  // The golden bytes must also read back to the fixture's entries, not only equal the writer's
  // output.
  ASSERT_TRUE(ReadPackedDebugInfo(golden.str(), read));
  ExpectSameEntries(SampleSymbolMap(true), read);
}

}  // namespace
}  // namespace palvetta
