#pragma once
// Reading values out of the XML answers of bug trackers without a full parser: elements
// are found by a path of opening tags, and a value's text is decoded once, when it is
// taken out as a value (so "&amp;lt;" reads as "&lt;", never "<").

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// What an element of the deepest path level must have to match.
struct TXmlMatch {
  // The tag name (without brackets) of the first child that holds an element's key
  // (attributes allowed); empty: the element's own text is its key.
  std::string_view NameElement;
  // The key wanted, ignoring case. Without Names and without NameElement the first
  // element matches.
  std::u16string_view Name;
  // The key is the "<string>" after the first child NameElement when that child's text
  // is NameElement itself (an XML-RPC member named "name"); other elements have no key.
  bool ResolveName = false;
  // Collects every element's key (decoded); there is a match when one was added.
  std::vector<std::u16string>* Names = nullptr;
};

// The raw content of an element found by path, a list of opening tags separated by "|"
// ("<struct>|<member>"). Tags match ignoring case; a tag written without ">" ("<item")
// matches any tag whose name begins with it, attributes and all. Each level is searched
// inside each element of the level above, in document order; an element ends at its own
// closing tag (nested elements of the same name are counted), and "<x/>" is an empty
// element. The content returned is that of the matching chain's element at level
// extractIndex (1 the outermost, 0 the deepest), trimmed, still encoded; empty without a
// match. Never throws on any input.
std::string ExtractXml(std::string_view data, std::string_view path, int extractIndex = 0,
                       const TXmlMatch& match = {});

// The raw content of every element of the path's deepest level, in document order.
std::vector<std::string> ExtractXmlAll(std::string_view data, std::string_view path);

// The raw content of the first element of that exact name in data (attributes allowed).
std::string XmlChild(std::string_view data, std::string_view name);

// The text of raw element content: a "<![CDATA[...]]>" section as it is, anything else
// with its entities (the five named ones and numeric references) decoded once; UTF-8 to
// UTF-16, trimmed.
std::u16string XmlText(std::string_view raw);

// ExtractXml's result as text.
std::u16string ExtractXmlText(std::string_view data, std::string_view path, int extractIndex = 0,
                              const TXmlMatch& match = {});

// The text as XML character data: "&", "<", ">", the quotes and CR as references (a
// parser keeps a CR only so), and the characters XML 1.0 does not allow dropped. UTF-8.
std::string XmlEscape(std::u16string_view text);

}  // namespace palvetta
