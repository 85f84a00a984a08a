#pragma once
// The processes plug-in's table: one line per running process with its id, name, session,
// GUI object counts, priority and folder, in columns as wide as their longest entry. The
// Windows half lists the processes and asks each for its facts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "crash/process/process_records.h"

namespace palvetta {

struct TProcessRow {
  std::u16string Path;        // the full file name, else the image name
  uint32_t ProcessId = 0;
  uint32_t SessionId = 0;
  int32_t PriorityClass = -1; // -1: the process did not open
  uint32_t GdiObjects = 0;
  uint32_t UserObjects = 0;
};

// A process of the system's list as a row of the table: its image name ("Idle" for the
// process that has none), id and session; not opened yet (priority -1, no counts).
TProcessRow ProcessRowOf(const TProcessRecord& record);

// "normal", "idle", "high", "realtime", "below normal", "above normal"; empty for 0 and
// -1; any other value as "$" and lower-case hexadecimal.
std::u16string PriorityText(int32_t priorityClass);

// A process's file name as the system gives it, made a plain path: a leading
// "\SystemRoot\System32\" (any case) stands for the system folder (given without a
// trailing backslash), a leading "\??\" goes.
std::u16string PlainProcessPath(std::u16string_view path, std::u16string_view systemFolder);

// Per process: the id in hexadecimal, zero-padded to the digits of the widest, the name
// (the path's text after its last backslash), the session when any process runs in a
// session other than 0, the GDI and USER counts, the priority and the folder (the text
// before the last backslash); each column but the last padded with blanks to its longest
// entry plus one. Lines joined by CR LF.
std::u16string ProcessTableText(std::span<const TProcessRow> rows);

}  // namespace palvetta
