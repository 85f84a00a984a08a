/*
 * Parses the binary form stream through a bounds-checked cursor, so no length the stream claims
 * can make a read pass the end of the bytes. ReadSettingsStream needs the fixed signature, class
 * and object name, then reads one property list. ReadFormStream needs only the signature, then
 * reads an object and its nested objects recursively to a depth limit. Properties and objects are
 * appended as soon as they are complete, so whatever came before a fault stays with the caller.
 */
#include "crash/settings/form_stream.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "base/code_page.h"
#include "base/number_text.h"
#include "base/utf.h"

namespace palvetta {
namespace {

// The signature followed by the class and object names, each as a length-prefixed short text in
// the layout that TakeShortText reads.
constexpr uint8_t kHeader[] = {'T', 'P', 'F', '0', 10,  'T', 'S', 't', 'a', 'c', 'k', 'w', 'a',
                               'r', 'd', 9,   'S', 't', 'a', 'c', 'k', 'w', 'a', 'r', 'd'};

// The value types of the form stream that a settings resource may use.
enum TValueType : uint8_t {
  vtInt8 = 2,
  vtInt16 = 3,
  vtInt32 = 4,
  vtString = 6,
  vtIdent = 7,
  vtFalse = 8,
  vtTrue = 9,
  vtLString = 12,
  vtWString = 18,
  vtUtf8String = 20,
};

// A cursor over the bytes that answers nothing once a read would pass their end.
class TStreamCursor {
 public:
  explicit TStreamCursor(std::span<const uint8_t> bytes) : FBytes(bytes) {}

  // Comparing against the bytes left avoids adding to FPos, so a huge claimed count cannot wrap.
  // With 3 bytes left a count of 4 gives nullopt and the position does not move.
  std::optional<std::span<const uint8_t>> Take(uint64_t count) {
    if (count > FBytes.size() - FPos) return std::nullopt;
    const auto part = FBytes.subspan(FPos, static_cast<size_t>(count));
    FPos += static_cast<size_t>(count);
    return part;
  }
  std::optional<uint32_t> TakeLittleEndian(int size) {
    const auto part = Take(static_cast<uint64_t>(size));
    if (!part) return std::nullopt;
    uint32_t value = 0;
    // Assembled from the last byte down: the bytes 34 12 give 0x1234. The size is 1 to 4.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | (*part)[static_cast<size_t>(i)];
    return value;
  }
  // Looks at the next byte without consuming it.
  std::optional<uint8_t> Peek() const {
    if (FPos >= FBytes.size()) return std::nullopt;
    return FBytes[FPos];
  }
  std::optional<std::string_view> TakeText(uint64_t count) {
    const auto part = Take(count);
    if (!part) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(part->data()), part->size());
  }

 private:
  std::span<const uint8_t> FBytes;
  size_t FPos = 0;
};

std::u16string AnsiToWide(std::string_view bytes) { return Utf8ToUtf16(SystemCodePage().ToUtf8(bytes)); }

std::u16string Utf16LeToWide(std::span<const uint8_t> bytes) {
  // An odd trailing byte would be dropped, but setText always passes an even count here.
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return text;
}

enum TValueRead { vrRead, vrUnknown, vrTruncated };

// Reads the value of one property into prop.
TValueRead ReadValue(TStreamCursor& cursor, uint8_t type, TSWProperty& prop) {
  auto setInt = [&](std::optional<uint32_t> raw, int size) {
    if (!raw) return vrTruncated;
    // For one byte, 0xFF shifted left 24 and back as int32 gives -1. For four bytes the shift is
    // 0.
    const int shift = 32 - 8 * size;  // sign-extends the narrower integers
    prop.Typ = ptInteger;
    prop.VInt = static_cast<int32_t>(*raw << shift) >> shift;
    return vrRead;
  };
  // The length prefix comes first, then length × unitSize bytes. Multiplying in 64 bits keeps a
  // 4-byte length times 2 from wrapping. On truncation prop is left untouched.
  auto setText = [&](std::optional<uint32_t> length, auto decode, uint64_t unitSize) {
    if (!length) return vrTruncated;
    const auto bytes = cursor.Take(*length * unitSize);
    if (!bytes) return vrTruncated;
    prop.Typ = ptString;
    prop.VStr = decode(*bytes);
    return vrRead;
  };
  const auto ansi = [](std::span<const uint8_t> b) {
    return AnsiToWide(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  };
  const auto utf8 = [](std::span<const uint8_t> b) {
    return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  };
  switch (type) {
    case vtInt8: return setInt(cursor.TakeLittleEndian(1), 1);
    case vtInt16: return setInt(cursor.TakeLittleEndian(2), 2);
    case vtInt32: return setInt(cursor.TakeLittleEndian(4), 4);
    // Both short texts have a one-byte length; vtString goes through the system code page, vtIdent
    // is decoded as UTF-8.
    case vtString: return setText(cursor.TakeLittleEndian(1), ansi, 1);
    case vtIdent: return setText(cursor.TakeLittleEndian(1), utf8, 1);
    case vtLString: return setText(cursor.TakeLittleEndian(4), ansi, 1);
    case vtWString: return setText(cursor.TakeLittleEndian(4), Utf16LeToWide, 2);
    case vtUtf8String: return setText(cursor.TakeLittleEndian(4), utf8, 1);
    // The two booleans carry no payload: the type byte is the value.
    case vtFalse:
    case vtTrue:
      prop.Typ = ptBoolean;
      prop.VBool = type == vtTrue;
      return vrRead;
    // The size of an unknown value cannot be known, so nothing after it can be parsed.
    default: return vrUnknown;
  }
}

enum TPropsRead { prEnd, prUnknown, prTruncated };

// Reads properties up to their end marker.
TPropsRead ReadProperties(TStreamCursor& cursor, std::vector<TSWProperty>& props, uint8_t& unknownType) {
  for (;;) {
    const auto nameLength = cursor.TakeLittleEndian(1);
    if (!nameLength) return prTruncated;
    // A zero name length is the end marker of the list.
    if (*nameLength == 0) return prEnd;
    const auto name = cursor.TakeText(*nameLength);
    const auto type = cursor.TakeLittleEndian(1);
    if (!name || !type) return prTruncated;
    TSWProperty prop;
    prop.Name = std::string(*name);
    switch (ReadValue(cursor, static_cast<uint8_t>(*type), prop)) {
      // Only a fully read property is appended, so a truncated value leaves no partial entry.
      case vrRead: props.push_back(std::move(prop)); break;
      case vrUnknown: unknownType = static_cast<uint8_t>(*type); return prUnknown;
      case vrTruncated: return prTruncated;
    }
  }
}

std::optional<std::string> TakeShortText(TStreamCursor& cursor) {
  const auto length = cursor.TakeLittleEndian(1);
  if (!length) return std::nullopt;
  const auto text = cursor.TakeText(*length);
  if (!text) return std::nullopt;
  return std::string(*text);
}

// A page nests its items one level deep; a few more levels are allowed, no more.
constexpr int kMaxNesting = 8;

TFormStreamResult ReadObject(TStreamCursor& cursor, TFormObject& object, int depth) {
  // The root is depth 0, so a stream nested 9 levels deep is refused as fsTruncated.
  if (depth > kMaxNesting) return {fsTruncated, 0};
  auto className = TakeShortText(cursor);
  if (!className) return {fsTruncated, 0};
  auto name = TakeShortText(cursor);
  if (!name) return {fsTruncated, 0};
  // The names are set only once both have been read.
  object.ClassName = std::move(*className);
  object.Name = std::move(*name);
  uint8_t unknownType = 0;
  switch (ReadProperties(cursor, object.Props, unknownType)) {
    case prEnd: break;
    case prUnknown: return {fsUnknownType, unknownType};
    case prTruncated: return {fsTruncated, 0};
  }
  for (;;) {
    const auto peek = cursor.Peek();
    if (!peek) return {fsTruncated, 0};
    // A zero byte closes the list of children and is consumed. Any other byte is the class-name
    // length of the next child.
    if (*peek == 0) {
      cursor.Take(1);
      return {fsComplete, 0};
    }
    // The child is added before it is read, so a child that fails partway stays in Children with
    // what it got.
    object.Children.emplace_back();
    const TFormStreamResult child = ReadObject(cursor, object.Children.back(), depth + 1);
    if (child.Status != fsComplete) return child;
  }
}

}  // namespace

TFormStreamResult ReadFormStream(std::span<const uint8_t> bytes, TFormObject& root) {
  constexpr uint8_t kSignature[] = {'T', 'P', 'F', '0'};
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    return {fsBadHeader, 0};
  }
  TStreamCursor cursor(bytes.subspan(sizeof kSignature));
  // Unlike ReadSettingsStream, the root's class and object names are read from the stream rather
  // than matched.
  return ReadObject(cursor, root, 0);
}

TFormStreamResult ReadSettingsStream(std::span<const uint8_t> bytes, std::vector<TSWProperty>& props) {
  if (bytes.size() < sizeof kHeader || std::memcmp(bytes.data(), kHeader, sizeof kHeader) != 0) {
    return {fsBadHeader, 0};
  }
  TStreamCursor cursor(bytes.subspan(sizeof kHeader));
  uint8_t unknownType = 0;
  // A settings stream has no child list: the end marker finishes it, and any bytes after it are
  // ignored.
  switch (ReadProperties(cursor, props, unknownType)) {
    case prEnd: return {fsComplete, 0};
    case prUnknown: return {fsUnknownType, unknownType};
    case prTruncated: break;
  }
  return {fsTruncated, 0};
}

std::u16string InvalidSettingsResourceMessage(uint8_t typeCode) {
  return u"Internal error: Invalid settings resource (" + Utf8ToUtf16(CardToHexPadA(typeCode, 1)) + u").";
}

}  // namespace palvetta
