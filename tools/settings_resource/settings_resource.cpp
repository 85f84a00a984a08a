// settings_resource LISTING OUTPUT: turns the readable listing of the crash reporter's
// shipped settings into the settings resource, one object of the binary form-stream
// format. settings_resource --form LISTING OUTPUT does the same for an assistant's page:
// "object CLASS NAME" opens an object (the page, then its items nested in it), "end"
// closes it, and the lines between are its properties, named freely. It links only the
// header-only settings tables and the codec (for the passwords), which the cross build
// also builds for the machine it builds on.
//
// A listing line is "Name kind value": kind bool (true or false), int (decimal, 32
// bits) or text (in double quotes, with the escapes \r \n \t \" \\; ASCII only). Blank
// lines and lines starting with "#" are skipped. Entries keep the listing's order, and
// a name listed twice is written twice. Every name is a key of the settings table, listed
// with the kind that key is stored as, so a listing the reporter would misread fails the
// build. A password setting (SmtpPassword, HttpPassword, BugTrPassword) is listed either
// in plain text as kind password, which the tool enciphers with the account and server
// listed first, or as text in its enciphered form, which must decipher with them.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codec/password_cipher.h"
#include "crash/settings/password_settings.h"
#include "crash/settings/settings_table.h"

namespace {

// The form stream's value codes that the shipped settings use.
constexpr uint8_t kInt32 = 4;
constexpr uint8_t kFalse = 8;
constexpr uint8_t kTrue = 9;
constexpr uint8_t kLongString = 12;

struct TListingError {
  std::string Message;
};

void PutShortString(std::vector<uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void PutInt32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::string ReadQuotedText(std::istringstream& line) {
  line >> std::ws;
  if (line.get() != '"') throw TListingError{"a text value starts with a double quote"};
  std::string text;
  for (int c = line.get(); c != '"'; c = line.get()) {
    if (c == EOF) throw TListingError{"the text has no closing double quote"};
    if (c >= 0x80 || c < 0x20) throw TListingError{"texts hold printable ASCII characters only"};
    if (c == '\\') {
      switch (line.get()) {
        case 'r': c = '\r'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        default: throw TListingError{"unknown escape in a text"};
      }
    }
    text.push_back(static_cast<char>(c));
  }
  return text;
}

const char* ListingKind(palvetta::TPropertyType type) {
  switch (type) {
    case palvetta::ptBoolean: return "bool";
    case palvetta::ptInteger: return "int";
    default: return "text";
  }
}

const palvetta::TPasswordSetting* PasswordSettingOf(const std::string& name) {
  for (const palvetta::TPasswordSetting& setting : palvetta::kPasswordSettings) {
    if (name == setting.Password) return &setting;
  }
  return nullptr;
}

// The name is a key of the settings table and the kind the one that key is stored as.
void CheckAgainstTable(const std::string& name, const std::string& kind) {
  const int row = palvetta::FindSWSettingRow(name);
  if (row < 0) throw TListingError{"unknown setting " + name + ": no row of the settings table has this key"};
  if (kind == "password") {
    if (!PasswordSettingOf(name)) {
      throw TListingError{name + " is no password setting; only SmtpPassword, HttpPassword and BugTrPassword are"};
    }
    return;
  }
  const char* expected = ListingKind(palvetta::kSWSettingRows[row].Typ);
  if (kind != expected) throw TListingError{name + " is a setting of kind " + expected + ", listed as " + kind};
}

// One listing line read: its name, kind and value, and where it stands.
struct TEntry {
  std::string Name, Kind, Text;
  uint32_t Number = 0;
  bool Flag = false;
  int Line = 0;
};

TEntry ReadEntry(const std::string& lineText, bool settings) {
  std::istringstream line(lineText);
  TEntry entry;
  line >> entry.Name >> entry.Kind;
  if (entry.Name.empty() || entry.Name.size() > 255) throw TListingError{"a name has 1 to 255 characters"};
  const bool known = entry.Kind == "bool" || entry.Kind == "int" || entry.Kind == "text" ||
                     (settings && entry.Kind == "password");
  if (settings && known) CheckAgainstTable(entry.Name, entry.Kind);
  if (entry.Kind == "bool") {
    std::string value;
    line >> value;
    if (value != "true" && value != "false") throw TListingError{"a bool is true or false"};
    entry.Flag = value == "true";
  } else if (entry.Kind == "int") {
    long long value = 0;
    if (!(line >> value) || value < INT32_MIN || value > INT32_MAX) {
      throw TListingError{"an int is a decimal number of 32 bits"};
    }
    entry.Number = static_cast<uint32_t>(static_cast<int32_t>(value));
  } else if (entry.Kind == "text" || (settings && entry.Kind == "password")) {
    entry.Text = ReadQuotedText(line);
  } else {
    throw TListingError{settings ? "the kind is bool, int, text or password" : "the kind is bool, int or text"};
  }
  std::string rest;
  if (line >> rest) throw TListingError{"unexpected text after the value: " + rest};
  return entry;
}

void PutEntry(std::vector<uint8_t>& out, const TEntry& entry) {
  PutShortString(out, entry.Name);
  if (entry.Kind == "bool") {
    out.push_back(entry.Flag ? kTrue : kFalse);
  } else if (entry.Kind == "int") {
    out.push_back(kInt32);
    PutInt32(out, entry.Number);
  } else {
    out.push_back(kLongString);
    PutInt32(out, static_cast<uint32_t>(entry.Text.size()));
    out.insert(out.end(), entry.Text.begin(), entry.Text.end());
  }
}

void PutEntry(std::vector<uint8_t>& out, const std::string& lineText, bool settings) {
  PutEntry(out, ReadEntry(lineText, settings));
}

// The text the reporter reads for a setting: its first listing, else empty.
std::string FirstText(const std::vector<TEntry>& entries, const char* name) {
  for (const TEntry& entry : entries) {
    if (entry.Name == name) return entry.Text;
  }
  return {};
}

// A password listed in plain text becomes its stored form; one listed as text must be
// one, keyed by the account and server the reporter will read.
void StorePasswords(std::vector<TEntry>& entries, const std::string& listingName) {
  for (TEntry& entry : entries) {
    const palvetta::TPasswordSetting* setting = PasswordSettingOf(entry.Name);
    if (!setting || entry.Text.empty()) continue;
    const std::string account = FirstText(entries, setting->Account);
    const std::string server = FirstText(entries, setting->Server);
    if (entry.Kind == "password") {
      entry.Kind = "text";
      entry.Text = palvetta::EncipherPasswordProp(entry.Text, account, server);
    } else if (!palvetta::IsStoredPasswordProp(entry.Text, account, server)) {
      throw TListingError{listingName + ":" + std::to_string(entry.Line) + ": " + entry.Name +
                          " does not decipher with the " + setting->Account + " and " + setting->Server +
                          " listed: a text value is the enciphered form; list a plain password as " +
                          entry.Name + " password \"...\""};
    }
  }
}

std::vector<uint8_t> SettingsResource(std::istream& listing, const std::string& listingName) {
  std::vector<TEntry> entries;
  std::string lineText;
  for (int number = 1; std::getline(listing, lineText); ++number) {
    if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
    const auto first = lineText.find_first_not_of(" \t");
    if (first == std::string::npos || lineText[first] == '#') continue;
    try {
      entries.push_back(ReadEntry(lineText, true));
      entries.back().Line = number;
    } catch (const TListingError& error) {
      throw TListingError{listingName + ":" + std::to_string(number) + ": " + error.Message};
    }
  }
  StorePasswords(entries, listingName);
  std::vector<uint8_t> out = {'T', 'P', 'F', '0'};
  PutShortString(out, "TStackward");
  PutShortString(out, "Stackward");
  for (const TEntry& entry : entries) PutEntry(out, entry);
  out.push_back(0);  // end of the properties
  out.push_back(0);  // end of the (absent) child objects
  return out;
}

// An object line opens an object: its class and name, its properties follow.
void PutObjectLine(std::vector<uint8_t>& out, const std::string& lineText, std::vector<bool>& open) {
  std::istringstream line(lineText);
  std::string word, className, name, rest;
  line >> word >> className >> name;
  if (className.empty() || name.empty() || className.size() > 255 || name.size() > 255 || (line >> rest)) {
    throw TListingError{"an object line is: object CLASS NAME"};
  }
  if (!open.empty() && open.back()) {
    out.push_back(0);  // the parent's properties end where its children begin
    open.back() = false;
  }
  PutShortString(out, className);
  PutShortString(out, name);
  open.push_back(true);
}

std::vector<uint8_t> FormResource(std::istream& listing, const std::string& listingName) {
  std::vector<uint8_t> out = {'T', 'P', 'F', '0'};
  std::vector<bool> open;  // per open object: still in its properties
  bool done = false;
  std::string lineText;
  int number = 1;
  for (; std::getline(listing, lineText); ++number) {
    if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
    const auto first = lineText.find_first_not_of(" \t");
    if (first == std::string::npos || lineText[first] == '#') continue;
    const std::string trimmed = lineText.substr(first);
    try {
      if (done) throw TListingError{"nothing may follow the page's object"};
      if (trimmed.rfind("object ", 0) == 0) {
        PutObjectLine(out, trimmed, open);
      } else if (trimmed == "end") {
        if (open.empty()) throw TListingError{"end without an open object"};
        if (open.back()) out.push_back(0);
        out.push_back(0);
        open.pop_back();
        done = open.empty();
      } else {
        if (open.empty() || !open.back()) throw TListingError{"a property belongs to an object, before its children"};
        PutEntry(out, trimmed, false);
      }
    } catch (const TListingError& error) {
      throw TListingError{listingName + ":" + std::to_string(number) + ": " + error.Message};
    }
  }
  if (!done) throw TListingError{listingName + ":" + std::to_string(number) + ": the page's object is not ended"};
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool form = argc == 4 && std::string(argv[1]) == "--form";
  if (argc != 3 && !form) {
    std::cerr << "usage: settings_resource [--form] LISTING OUTPUT\n";
    return 2;
  }
  if (form) ++argv;
  std::ifstream listing(argv[1], std::ios::binary);
  if (!listing) {
    std::cerr << "settings_resource: cannot read " << argv[1] << "\n";
    return 1;
  }
  try {
    const std::vector<uint8_t> resource = form ? FormResource(listing, argv[1]) : SettingsResource(listing, argv[1]);
    // Written beside the target and renamed over it, so no half-written file remains.
    const std::filesystem::path output(argv[2]);
    std::filesystem::path temporary = output;
    temporary += ".tmp";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(resource.data()), static_cast<std::streamsize>(resource.size()));
      if (!file.flush()) throw TListingError{"cannot write " + temporary.string()};
    }
    std::filesystem::rename(temporary, output);
  } catch (const TListingError& error) {
    std::cerr << "settings_resource: " << error.Message << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << "settings_resource: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
