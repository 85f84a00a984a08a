/*
 * Searches XML text without parsing it fully, working in byte offsets into the caller's view. A
 * path of "|"-separated tag prefixes is walked depth-first by TXmlWalk: NextElement finds the next
 * opening tag that matches a step, skipping comments and CDATA, and ElementAt finds its close by
 * counting nested tags of the same name. ExtractXml and ExtractXmlAll return the raw, trimmed
 * content of what matched. XmlText turns such content into text by unwrapping CDATA or decoding
 * references, and XmlEscape goes the other way.
 */
#include "crash/delivery/xml_values.h"

#include <optional>

#include "base/text_edit.h"
#include "base/text_search.h"
#include "base/utf.h"

namespace palvetta {
namespace {

constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";

struct TElement {
  size_t ContentBegin = 0;
  size_t ContentEnd = 0;
  size_t End = 0;  // behind the closing tag
};

bool IsNameEnd(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsAt(std::string_view data, size_t at, std::string_view prefix) {
  // The bounds are checked first, so substr never throws when the prefix would run past the end.
  return at <= data.size() && data.size() - at >= prefix.size() &&
         PosTextA(prefix, data.substr(at, prefix.size())) == 0;
}

// Behind a comment or CDATA section starting at `at`, else `at` itself.
size_t SkipUnparsed(std::string_view data, size_t at, size_t to) {
  std::string_view close;
  if (data.compare(at, kCDataOpen.size(), kCDataOpen) == 0) {
    close = kCDataClose;
  } else if (data.compare(at, 4, "<!--") == 0) {
    close = "-->";
  } else {
    return at;
  }
  // An unclosed comment or CDATA section swallows everything up to `to`. For example, "<!-- x -->"
  // at 0 finds "-->" at 7 and returns 10.
  const size_t end = data.substr(0, to).find(close, at);
  return end == std::string_view::npos ? to : end + close.size();
}

// The name of the tag at `at` ("<name ...>").
std::string_view TagName(std::string_view data, size_t at, size_t to) {
  size_t end = at + 1;
  while (end < to && !IsNameEnd(data[end])) ++end;
  // For a closing tag the caller passes the position of '/', so the name read still starts at the
  // character after it.
  return data.substr(at + 1, end - at - 1);
}

// The element whose opening tag starts at `at`; none when it is not closed before `to`.
std::optional<TElement> ElementAt(std::string_view data, size_t at, size_t to) {
  const std::string_view name = TagName(data, at, to);
  const size_t tagEnd = data.substr(0, to).find('>', at);
  if (name.empty() || tagEnd == std::string_view::npos) return std::nullopt;
  // The first '>' after the name ends the opening tag; a '/' just before it makes the element
  // empty, with content and end all behind the tag.
  if (data[tagEnd - 1] == '/') return TElement{tagEnd + 1, tagEnd + 1, tagEnd + 1};
  const TElement open{tagEnd + 1, 0, 0};
  int depth = 1;
  for (size_t pos = open.ContentBegin; pos < to;) {
    const size_t lt = data.substr(0, to).find('<', pos);
    if (lt == std::string_view::npos) break;
    const size_t skipped = SkipUnparsed(data, lt, to);
    if (skipped != lt) {
      pos = skipped;
      continue;
    }
    const bool closing = lt + 1 < to && data[lt + 1] == '/';
    const size_t nameAt = closing ? lt + 1 : lt;
    const size_t gt = data.substr(0, to).find('>', lt);
    if (gt == std::string_view::npos) break;
    const std::string_view other = TagName(data, nameAt, to);
    // Only tags whose name has the same length and compares equal affect the depth, so "<ab>"
    // never counts for "a". For example, "<a><a></a></a>" raises the depth to 2 at 3, drops it to
    // 1 at 6, and returns {3, 10, 14} at 10.
    if (other.size() == name.size() && PosTextA(name, other) == 0) {
      if (closing && --depth == 0) return TElement{open.ContentBegin, lt, gt + 1};
      if (!closing && data[gt - 1] != '/') ++depth;
    }
    pos = gt + 1;
  }
  return std::nullopt;
}

// The first element in [from, to) whose opening tag matches the path step; with
// exactName, a step without ">" names the tag exactly and allows attributes.
std::optional<TElement> NextElement(std::string_view data, size_t from, size_t to, std::string_view step,
                                    bool exactName = false) {
  for (size_t pos = from; pos < to;) {
    const size_t lt = data.substr(0, to).find('<', pos);
    if (lt == std::string_view::npos) return std::nullopt;
    const size_t skipped = SkipUnparsed(data, lt, to);
    if (skipped != lt) {
      pos = skipped;
      continue;
    }
    // The step is matched as a prefix, so "<item" alone would also match "<items"; exactName then
    // requires the tag's name to be the step minus its '<'.
    if (StartsAt(data.substr(0, to), lt, step) &&
        (!exactName || TagName(data, lt, to).size() == step.size() - 1)) {
      if (auto element = ElementAt(data, lt, to)) return element;
      return std::nullopt;  // never closed: nothing after it can be read either
    }
    pos = lt + 1;
  }
  return std::nullopt;
}

std::string_view TrimmedContent(std::string_view data, const TElement& element) {
  size_t begin = element.ContentBegin;
  size_t end = element.ContentEnd;
  while (begin < end && static_cast<unsigned char>(data[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(data[end - 1]) <= 32) --end;
  return data.substr(begin, end - begin);
}

class TXmlWalk {
 public:
  TXmlWalk(std::string_view data, std::string_view path, const TXmlMatch& match) : FData(data), FMatch(match) {
    for (size_t start = 0;;) {
      const size_t bar = path.find('|', start);
      // The last step runs to the end of the path, and each step gets its own slot in FChain.
      FSteps.push_back(path.substr(start, bar == std::string_view::npos ? bar : bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    FChain.resize(FSteps.size());
  }

  // The matching chain, level by level; empty when nothing matched.
  std::vector<TElement> Run() {
    Walk(0, 0, FData.size());
    return FFound;
  }

  // Every element of the deepest level, in document order.
  std::vector<TElement> RunAll() {
    FAll = true;
    Walk(0, 0, FData.size());
    return FEvery;
  }

 private:
  // True once the search is over.
  bool Walk(size_t level, size_t from, size_t to) {
    // FChain[level] holds the element being tried at each level, so at the deepest level it is the
    // whole ancestry of the candidate.
    for (size_t pos = from; auto element = NextElement(FData, pos, to, FSteps[level]);) {
      FChain[level] = *element;
      if (level + 1 < FSteps.size() ? Walk(level + 1, element->ContentBegin, element->ContentEnd)
                                    : Examine(*element)) {
        return true;
      }
      // The next sibling search starts behind the whole element, so a matching element nested
      // inside one already tried is not seen at the same level; the fallback guarantees progress.
      pos = element->End > pos ? element->End : pos + 1;
    }
    return false;
  }

  bool Examine(const TElement& element) {
    if (FAll) {
      FEvery.push_back(element);
      return false;
    }
    // With no key to compare and no list to fill, the first element reached at the deepest level
    // wins.
    if (FMatch.NameElement.empty() && !FMatch.Names) {
      FFound = FChain;
      return true;
    }
    const std::optional<std::u16string> key = Key(element);
    if (!key) return false;
    // With a Names list every key is collected and the walk goes on; the first chain that had a
    // key is still kept as the result.
    if (FMatch.Names) {
      FMatch.Names->push_back(*key);
      if (FFound.empty()) FFound = FChain;
      return false;
    }
    // An element without a key was already skipped; an empty key is still compared.
    if (!SameTextW(*key, FMatch.Name)) return false;
    FFound = FChain;
    return true;
  }

  // The element's key: its own text without a name element, else the text of its first
  // child of that name (empty when it has none), or with ResolveName the "<string>" after
  // that child when the child's text is the name element's name (none otherwise).
  std::optional<std::u16string> Key(const TElement& element) {
    if (FMatch.NameElement.empty()) return XmlText(TrimmedContent(FData, element));
    const std::string tag = "<" + std::string(FMatch.NameElement);
    const auto child = NextElement(FData, element.ContentBegin, element.ContentEnd, tag, true);
    if (!FMatch.ResolveName) return child ? XmlText(TrimmedContent(FData, *child)) : std::u16string();
    if (!child || !SameTextW(XmlText(TrimmedContent(FData, *child)), Utf8ToUtf16(FMatch.NameElement))) {
      return std::nullopt;
    }
    const auto value = NextElement(FData, child->End, element.ContentEnd, "<string", true);
    return value ? XmlText(TrimmedContent(FData, *value)) : std::u16string();
  }

  std::string_view FData;
  const TXmlMatch& FMatch;
  std::vector<std::string_view> FSteps;
  std::vector<TElement> FChain;
  std::vector<TElement> FFound;
  bool FAll = false;
  std::vector<TElement> FEvery;
};

// The character of a reference's name ("amp", "#60", "#x3C"); none for anything else.
std::optional<char32_t> ReferencedCharacter(std::string_view name) {
  if (name == "quot") return U'"';
  if (name == "amp") return U'&';
  if (name == "apos") return U'\'';
  if (name == "lt") return U'<';
  if (name == "gt") return U'>';
  // Named references are matched case-sensitively; numeric ones need a '#' and at least one more
  // character.
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  // At most 8 digits keep value inside 32 bits (99999999 or 0xFFFFFFFF at most), so the range
  // check below sees the true number.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // NUL, values above the Unicode range and surrogate code points are refused, and the reference
  // stays as written.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

std::string DecodeEntities(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '&') {
      const size_t semicolon = raw.find(';', i + 1);
      // The ';' must lie within 12 bytes of '&', which leaves room for "#x" and 8 digits. A
      // reference that is not recognised, such as "&foo;", is copied unchanged, one byte at a
      // time.
      if (semicolon != std::string_view::npos && semicolon - i <= 12) {
        if (const auto character = ReferencedCharacter(raw.substr(i + 1, semicolon - i - 1))) {
          AppendUtf8(out, *character);
          i = semicolon;
          continue;
        }
      }
    }
    out += raw[i];
  }
  return out;
}

bool AllowedInXml(char32_t c) {
  // These are the character ranges XML 1.0 permits in a document.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string ExtractXml(std::string_view data, std::string_view path, int extractIndex, const TXmlMatch& match) {
  try {
    const std::vector<TElement> chain = TXmlWalk(data, path, match).Run();
    if (chain.empty()) return {};
    // extractIndex counts levels from 1 at the outermost step; 0, a negative value or a level
    // deeper than the chain gives the deepest. For example, with three steps, 1 gives chain[0] and
    // 7 gives chain[2].
    const size_t level = extractIndex <= 0 || static_cast<size_t>(extractIndex) > chain.size()
                             ? chain.size() - 1
                             : static_cast<size_t>(extractIndex) - 1;
    return std::string(TrimmedContent(data, chain[level]));
  } catch (...) {
    return {};
  }
}

std::vector<std::string> ExtractXmlAll(std::string_view data, std::string_view path) {
  std::vector<std::string> contents;
  try {
    for (const TElement& element : TXmlWalk(data, path, {}).RunAll()) {
      contents.emplace_back(TrimmedContent(data, element));
    }
  } catch (...) {
    // A failure partway through yields no contents rather than a partial list.
    contents.clear();
  }
  return contents;
}

std::string XmlChild(std::string_view data, std::string_view name) {
  // This is the first element of exactly that name in document order at any depth, not only
  // directly under the top.
  const auto child = NextElement(data, 0, data.size(), "<" + std::string(name), true);
  return child ? std::string(TrimmedContent(data, *child)) : std::string();
}

std::u16string XmlText(std::string_view raw) {
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 32) raw.remove_prefix(1);
  while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 32) raw.remove_suffix(1);
  std::u16string text;
  // Only when the whole trimmed text is one CDATA section is it taken verbatim, with references
  // left undecoded. For example, " <![CDATA[a&amp;]]>" gives "a&amp;".
  if (raw.size() >= kCDataOpen.size() + kCDataClose.size() && raw.substr(0, kCDataOpen.size()) == kCDataOpen &&
      raw.substr(raw.size() - kCDataClose.size()) == kCDataClose) {
    text = Utf8ToUtf16(raw.substr(kCDataOpen.size(), raw.size() - kCDataOpen.size() - kCDataClose.size()));
  } else {
    text = Utf8ToUtf16(DecodeEntities(raw));
  }
  TrimInPlaceW(text);
  return text;
}

std::u16string ExtractXmlText(std::string_view data, std::string_view path, int extractIndex,
                              const TXmlMatch& match) {
  return XmlText(ExtractXml(data, path, extractIndex, match));
}

std::string XmlEscape(std::u16string_view text) {
  std::string out;
  for (const char32_t c : DecodeUtf8(Utf16ToUtf8(text))) {
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      case U'\'': out += "&apos;"; break;
      // CR is written as a reference because XML parsers turn a literal CR into a line feed.
      case U'\r': out += "&#13;"; break;
      default:
        // Characters XML cannot carry, such as U+0001, are dropped without any sign.
        if (AllowedInXml(c)) AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace palvetta
