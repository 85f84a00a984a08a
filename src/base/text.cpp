/*
 * Trims, splits, joins and rewrites UTF-8 text, and compares, searches and replaces it without
 * regard to case. The line helpers walk the text through ForEachLine or ForEachLineExtent and copy
 * only the pieces they keep. Each caseless operation first checks whether its inputs are pure
 * ASCII and then works on the bytes where they stand. Otherwise it decodes to UTF-32 with
 * DecodeUtf8, folds every code point with FoldCase and compares or searches the folded copies.
 */
#include "base/text.h"

#include <algorithm>
#include <cstring>

#include "base/utf.h"

namespace palvetta {

// The cast to unsigned keeps every byte of a multi-byte UTF-8 character (0x80 and above) from
// counting as white space.
bool IsWhiteSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimLeft(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsWhiteSpace(text[start])) ++start;
  return std::string(text.substr(start));
}

std::string_view TrimmedRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string_view Trimmed(std::string_view text) {
  // The result is a view into the caller's text, so that text must outlive it.
  text = TrimmedRight(text);
  size_t start = 0;
  while (start < text.size() && IsWhiteSpace(text[start])) ++start;
  return text.substr(start);
}

std::string TrimRight(std::string_view text) { return std::string(TrimmedRight(text)); }

std::string Trim(std::string_view text) { return std::string(Trimmed(text)); }

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!IsWhiteSpace(c)) return false;
  }
  return true;
}

TStrings SplitLines(std::string_view text) {
  TStrings lines;
  // Because ForEachLine skips the empty tail, "a\r\n" gives one line, "a", and "" gives none.
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// The texts that join lines are sized at once: items make most of their batch text so.
std::string JoinWith(const TStrings& lines, std::string_view separator) {
  size_t size = 0;
  // This counts one separator per line, one more than is written: three lines of 4 characters with
  // ", " reserve 18 and use 16.
  for (const auto& line : lines) size += line.size() + separator.size();
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += separator;
    out += lines[i];
  }
  return out;
}

std::string LinesText(const TStrings& lines) {
  size_t size = 0;
  // Each line adds 2 for its CRLF.
  for (const auto& line : lines) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string ReplaceLineBreaks(std::string_view text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  ForEachLineExtent(text, [&](const TLineExtent& line) {
    // Only the first line begins at offset 0, so every later line gets the replacement in place of
    // the break that ended the line before it.
    if (line.Start > 0) out += replacement;  // before every line but the first
    out.append(text.substr(line.Start, line.Length));
  });
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match at every position without moving on, so the text comes back
  // unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (size_t hit; (hit = text.find(from, start)) != std::string_view::npos;
       start = hit + from.size()) {
    out.append(text.substr(start, hit - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

namespace {

char UpperAsciiChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Simple lower-case folding of the scripts that users write names in. Characters
// without a case stay as they are.
char32_t FoldCase(char32_t c) {
  // Every result of this function is left as it is by a second fold, which FoldedText relies on to
  // be a lookup key.
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // Latin-1, except the multiplication sign
  if (c == 0x178) return 0xFF;                   // Ÿ
  if (c == 0x130) return 'i';                    // İ
  // An even code point here is upper case and setting the low bit gives its lower case, so 0x100
  // becomes 0x101.
  if (c >= 0x100 && c <= 0x137) return c | 1;    // Latin Extended-A pairs: even upper
  // In these ranges the pairs start on an odd code point instead, so an odd upper case moves up by
  // one.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  // Upper case 0x400 to 0x40F maps 80 higher, to 0x450 to 0x45F.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The case-insensitive search of pure ASCII texts, without decoding: the common case.
size_t FindAsciiIgnoreCase(std::string_view text, std::string_view pattern, size_t start) {
  // The pattern must not be empty, since front() is read.
  const char first = pattern.front();
  // This holds only when the first pattern character is not a letter, so it has one spelling and
  // memchr can find it exactly.
  const bool caseless = LowerAsciiChar(first) == first && !(first >= 'a' && first <= 'z');
  for (size_t i = start; i + pattern.size() <= text.size(); ++i) {
    if (caseless) {
      // The length covers only the positions where the whole pattern still fits: with 10
      // characters, a 3-character pattern and i = 2, six bytes are searched.
      const void* hit = std::memchr(text.data() + i, first, text.size() - pattern.size() + 1 - i);
      if (hit == nullptr) break;
      i = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    }
    size_t k = 0;
    while (k < pattern.size() && LowerAsciiChar(text[i + k]) == LowerAsciiChar(pattern[k])) ++k;
    if (k == pattern.size()) return i;
  }
  return std::string_view::npos;
}

std::u32string Folded(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = FoldCase(c);
  return out;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = UpperAsciiChar(c);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
  }
  return true;
}

bool StartsWithAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view pattern) {
  // Outside ASCII a character may fold into ASCII (İ into i), so only two ASCII texts
  // take the short way.
  if (pattern.empty()) return true;
  if (IsAscii(text) && IsAscii(pattern)) {
    return FindAsciiIgnoreCase(text, pattern, 0) != std::string_view::npos;
  }
  return Folded(DecodeUtf8(text)).find(Folded(DecodeUtf8(pattern))) != std::u32string::npos;
}

// Names are nearly always ASCII: those are compared where they stand, without decoding.
bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) return SameTextAscii(a, b);
  return Folded(DecodeUtf8(a)) == Folded(DecodeUtf8(b));
}

std::string FoldedText(std::string_view text) {
  // The ASCII branch lowers A to Z by 32 just as FoldCase does, so both branches give the same
  // key.
  if (!IsAscii(text)) return EncodeUtf8(Folded(DecodeUtf8(text)));
  std::string out(text);
  for (auto& c : out) c = LowerAsciiChar(c);
  return out;
}

std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  // Only text and from need to be ASCII; to is appended unchanged.
  if (IsAscii(text) && IsAscii(from)) {
    std::string out;
    size_t start = 0;
    for (size_t hit; (hit = FindAsciiIgnoreCase(text, from, start)) != std::string_view::npos;
         start = hit + from.size()) {
      out.append(text.substr(start, hit - start));
      out.append(to);
    }
    out.append(text.substr(start));
    return out;
  }
  const std::u32string original = DecodeUtf8(text);
  // FoldCase maps one code point to exactly one, so each offset in the folded haystack is the same
  // offset in original, and original's unfolded characters can be copied between the hits.
  const std::u32string haystack = Folded(original);
  const std::u32string needle = Folded(DecodeUtf8(from));
  const std::u32string replacement = DecodeUtf8(to);
  std::u32string out;
  size_t start = 0;
  for (size_t hit; (hit = haystack.find(needle, start)) != std::u32string::npos;
       start = hit + needle.size()) {
    out.append(original, start, hit - start);
    out.append(replacement);
  }
  out.append(original, start);
  return EncodeUtf8(out);
}

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace palvetta
