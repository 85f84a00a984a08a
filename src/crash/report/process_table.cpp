/*
 * Turns process records into the report's process table. ProcessRowOf takes a record's name, id
 * and session, PriorityText and PlainProcessPath give readable values, and ProcessTableText
 * measures every column over all rows before writing any line, so that each column lines up.
 */
#include "crash/report/process_table.h"

#include <algorithm>
#include <vector>

#include "base/hex_digits.h"
#include "base/number_text.h"
#include "base/text_search.h"
#include "base/utf.h"

namespace palvetta {

namespace {

std::u16string Padded(std::u16string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), u' ');
  return text;
}

bool StartsWithText(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && SameTextW(text.substr(0, prefix.size()), prefix);
}

// One line's columns as texts.
struct TProcessCells {
  std::u16string Name;
  std::u16string Folder;
  std::u16string Session;
  std::u16string Gdi;
  std::u16string User;
  std::u16string Priority;
};

}  // namespace

TProcessRow ProcessRowOf(const TProcessRecord& record) {
  TProcessRow row;
  // A record without an image name is listed as "Idle".
  row.Path = record.ImageName.empty() ? u"Idle" : record.ImageName;
  row.ProcessId = static_cast<uint32_t>(record.ProcessId);
  row.SessionId = record.SessionId;
  return row;
}

std::u16string PriorityText(int32_t priorityClass) {
  // The named cases are the Windows priority class values; 0 and -1 give an empty column, and any
  // other value shows as IntToHexPadA's text.
  switch (priorityClass) {
    case 0:
    case -1:
      return {};
    case 32:
      return u"normal";
    case 64:
      return u"idle";
    case 128:
      return u"high";
    case 256:
      return u"realtime";
    case 16384:
      return u"below normal";
    case 32768:
      return u"above normal";
    default:
      return Utf8ToUtf16(IntToHexPadA(priorityClass));
  }
}

std::u16string PlainProcessPath(std::u16string_view path, std::u16string_view systemFolder) {
  constexpr std::u16string_view kSystemRoot = u"\\SystemRoot\\System32\\";
  constexpr std::u16string_view kNtPrefix = u"\\??\\";
  // The "\SystemRoot\System32\" prefix is matched in any case, and the rest of the path follows
  // the system folder, which first gets a backslash if it lacks one:
  // "\SystemRoot\System32\smss.exe" becomes that folder plus "smss.exe".
  if (StartsWithText(path, kSystemRoot)) {
    std::u16string folder(systemFolder);
    if (folder.empty() || folder.back() != u'\\') folder += u'\\';
    return folder + std::u16string(path.substr(kSystemRoot.size()));
  }
  if (path.substr(0, kNtPrefix.size()) == kNtPrefix) return std::u16string(path.substr(kNtPrefix.size()));
  return std::u16string(path);
}

std::u16string ProcessTableText(std::span<const TProcessRow> rows) {
  std::vector<TProcessCells> cells;
  cells.reserve(rows.size());
  size_t idWidth = 0, nameWidth = 0, sessionWidth = 0, gdiWidth = 0, userWidth = 0, priorityWidth = 0;
  bool sessions = false;
  for (const TProcessRow& row : rows) {
    TProcessCells line;
    const size_t slash = row.Path.rfind(u'\\');
    // A path without a backslash is all name and no folder; the folder leaves out its last
    // backslash.
    line.Name = slash == std::u16string::npos ? row.Path : row.Path.substr(slash + 1);
    line.Folder = slash == std::u16string::npos ? std::u16string() : row.Path.substr(0, slash);
    line.Session = CardToDecPadW(row.SessionId);
    line.Gdi = CardToDecPadW(row.GdiObjects);
    line.User = CardToDecPadW(row.UserObjects);
    line.Priority = PriorityText(row.PriorityClass);
    idWidth = std::max(idWidth, CardToHexPadA(row.ProcessId).size());
    nameWidth = std::max(nameWidth, line.Name.size());
    // The session column appears only when some row has a nonzero session, and only those rows set
    // its width.
    if (row.SessionId != 0) {
      sessions = true;
      sessionWidth = std::max(sessionWidth, line.Session.size());
    }
    gdiWidth = std::max(gdiWidth, line.Gdi.size());
    userWidth = std::max(userWidth, line.User.size());
    priorityWidth = std::max(priorityWidth, line.Priority.size());
    cells.push_back(std::move(line));
  }
  // The id's width counts its "$", which the column leaves out.
  const int idDigits = static_cast<int>(idWidth) - 1;
  std::u16string text;
  // Each column is padded to its widest cell plus one blank, so the next column starts at the same
  // place on every line; the folder comes last, unpadded.
  for (size_t index = 0; index < rows.size(); ++index) {
    const TProcessCells& line = cells[index];
    text += u"\r\n" + Utf8ToUtf16(HexDigits(rows[index].ProcessId, idDigits)) + u" ";
    text += Padded(line.Name, nameWidth + 1);
    if (sessions) text += Padded(line.Session, sessionWidth + 1);
    text += Padded(line.Gdi, gdiWidth + 1);
    text += Padded(line.User, userWidth + 1);
    text += Padded(line.Priority, priorityWidth + 1);
    text += line.Folder;
  }
  // No rows give an empty text; otherwise the leading CR LF of the first line is removed.
  return text.empty() ? text : text.substr(2);
}

}  // namespace palvetta
