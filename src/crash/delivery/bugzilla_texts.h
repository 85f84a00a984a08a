#pragma once
// BugZilla's XML-RPC interface: the bodies of its calls, its answers, and the values of a
// new bug.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/tracker_issue.h"

namespace palvetta {

struct TXmlRpcParam {
  std::string_view Name;
  std::string_view Type;  // "string", "int"
  std::u16string Value;   // left out when empty
  bool Array = false;     // a one-item array of Value
};

// The struct members of the parameters, values escaped.
std::string EncodeBugZillaParams(const std::vector<TXmlRpcParam>& params);

// A call's body up to its end: the method, the account's members when user is given, the
// members, and with a file the opening of its "data" member, where the file's Base64
// follows. The tail closes what the head opened.
std::string BugZillaCallHead(std::string_view method, const std::u16string* user, const std::u16string* password,
                             std::string_view members, bool withFile);
std::string BugZillaCallTail(bool withFile);

// Base64's length for that many bytes.
uint64_t Base64Length(uint64_t size);

// The answer's value ("<methodResponse>|<params>|<value>"); the fault's "faultString"
// when it has none.
struct TXmlRpcAnswer {
  std::string Value;
  std::u16string Fault;
  bool Ok() const { return !Value.empty(); }
};
TXmlRpcAnswer ReadXmlRpcAnswer(std::string_view reply);

// The raw value of the struct member of that name in a struct's content or in a value
// that is a struct; empty when there is none.
std::string XmlRpcMember(std::string_view structData, std::u16string_view name);
// A value's text: the content of its type element ("<string>", "<int>", ...), else its
// own text.
std::u16string XmlRpcText(std::string_view value);

// The "name" member of every struct in the array of that member of the struct.
std::vector<std::u16string> BugZillaNames(std::string_view structData, std::u16string_view arrayMember);

// Product.get's answer: each product's name, with its components and versions.
void ReadBugZillaProducts(std::string_view answer, TTrackerChoices& choices);
// Bug.fields's answer: the legal values of a field (the first of the names it has).
std::vector<std::u16string> BugZillaFieldValues(std::string_view answer,
                                                const std::vector<std::u16string_view>& fieldNames);

// The alias of a bug: the second of the report's call-stack checksums ("$a, $b, $c")
// without its "$", or the computer name when that checksum is "00000000"; without blanks
// and commas.
std::u16string BugZillaAlias(std::u16string_view crc, std::u16string_view computer);

// The values of a new bug fitted to the lists: project (not listed: the first product),
// area among its components and version among its versions (else their first), os ("other"
// when not listed, else the first), priority, severity and platform (defaults P2, normal,
// PC; not listed: the first listed).
struct TBugZillaBug {
  std::u16string Product, Component, Version, Os, Priority, Severity, Platform;
};
TBugZillaBug FitBugZillaIssue(const TTrackerChoices& choices, const TTrackerIssue& issue);

// The members of Bug.create and of Bug.add_attachment (without the file).
std::vector<TXmlRpcParam> BugZillaCreateParams(const TBugZillaBug& bug, const TTrackerIssue& issue);
std::vector<TXmlRpcParam> BugZillaAttachParams(std::u16string_view bugId, std::u16string_view sendAs);

}  // namespace palvetta
