// The bug report's header lines: facts of the machine, the process and the exception,
// each computed under its own guard, so that a line whose computation fails is left out.

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "base/win/locale_decimal.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/process_facts.h"
#include "crash/report/exception_counter.h"
#include "crash/report/header_values.h"
#include "crash/report/report_plugins.h"
#include "crash/report/win/machine_facts.h"
#include "crash/report/win/sw_exception.h"
#include "system/win/system_info.h"

namespace palvetta {

namespace {

using THeaderLines = std::vector<std::pair<std::u16string, std::u16string>>;

// The value of the "callstack crc" line until the completion of the report overwrites it with the
// real checksums.
constexpr char16_t kPendingValue[] = u"will be calculated soon";

// Widens each byte to one UTF-16 unit, for the digits and plain ASCII text built in this file.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole string is kept;
// "C:\app\x.exe" gives "x.exe".
std::u16string FileNameOf(const std::u16string& path) { return path.substr(path.find_last_of(u"\\/") + 1); }

}  // namespace

// The lines are gathered in a local list first and written into the header only at the end, in one
// pass under its lock.
void TISWException::CollectHeaderLines() {
  THeaderLines lines;
  // Runs the computation under a guard: a computation that faults drops its line entirely, while
  // one that returns an empty value still adds the line.
  const auto add = [&lines](std::u16string_view name, auto compute) {
    std::u16string value;
    if (RunGuarded([&] { value = compute(); })) lines.emplace_back(name, std::move(value));
  };
  add(u"date/time", [&] {
    return ReportDateTimeText({FTime.wYear, FTime.wMonth, FTime.wDay, FTime.wHour, FTime.wMinute, FTime.wSecond,
                               FTime.wMilliseconds});
  });
  add(u"computer name", [] { return GetComputerNameStr(); });
  add(u"wts client name", [] { return RemoteClientName(); });
  add(u"user name", [] { return UserNameText(); });
  add(u"registered owner", [] { return RegisteredOwnerText(); });
  add(u"operating system", [] {
    const TOS os = GetOsInfo();
    return os.description + u" build " + Ascii(std::to_string(os.build));
  });
  add(u"system language", [] { return SystemLanguageText(); });
  add(u"system up time", [&] {
    // A negative stored value means none was given, so the current tick count since start-up
    // stands in; 90500 ms is passed on as 90 seconds.
    const int64_t upMs = FSystemUpTimeMs >= 0 ? FSystemUpTimeMs : static_cast<int64_t>(GetTickCount64());
    return DurationText(upMs / 1000);
  });
  if (FProgramUpTimeMs >= 0) {
    add(u"program up time", [&] {
      const std::u16string text = DurationText(FProgramUpTimeMs / 1000);
      // When the duration text comes out empty, the raw milliseconds are shown instead, for
      // example "250 milliseconds".
      return text.empty() ? Ascii(std::to_string(FProgramUpTimeMs) + " milliseconds") : text;
    });
  }
  // Not done through add, because the line's name depends on the count: one processor gives
  // "processor", any other count gives "processors".
  RunGuarded([&] {
    const int count = ProcessorCount();
    lines.emplace_back(count == 1 ? u"processor" : u"processors", ProcessorText(ProcessorName(), count));
  });
  add(u"physical memory", [] { return PhysicalMemoryLine(); });
  add(u"free disk space", [] { return FreeDiskSpaceText(); });
  add(u"display mode", [] { return DisplayModeText(); });
  add(u"process id", [] {
    char buffer[16];
    // Hexadecimal with a "$" prefix, so id 4660 gives "$1234"; a DWORD needs at most 8 digits, so
    // 16 bytes hold the prefix, the digits and the terminator.
    std::snprintf(buffer, sizeof buffer, "$%lx", static_cast<unsigned long>(GetCurrentProcessId()));
    return Ascii(buffer);
  });
  // Both lines come from one query, so they are added together or, if the query faults, not at
  // all.
  RunGuarded([&] {
    uint64_t allocated = 0;
    uint64_t largestFree = 0;
    AddressSpaceSizes(allocated, largestFree);
    lines.emplace_back(u"allocated memory", SizeToText(static_cast<int64_t>(allocated), LocaleDecimalSeparator()));
    lines.emplace_back(u"largest free block", SizeToText(static_cast<int64_t>(largestFree), LocaleDecimalSeparator()));
  });
  add(u"command line", [] { return CommandLineText(); });
  const std::u16string executable = ModuleFileName(nullptr);
  const std::u16string ownModule = ModuleFileName(OwnModule());
  // An empty name for the own module counts as the executable, so no separate "current module"
  // line is written.
  const bool ownIsExecutable = ownModule.empty() || ownModule == executable;
  add(u"executable", [&] { return FileNameOf(executable); });
  if (!ownIsExecutable) add(u"current module", [&] { return FileNameOf(ownModule); });
  const std::u16string moduleFile = ownIsExecutable ? executable : ownModule;
  // The date/time and version lines are only computed for a file that exists.
  if (GetFileAttributesW(WidePtr(moduleFile)) != INVALID_FILE_ATTRIBUTES) {
    add(ownIsExecutable ? u"exec. date/time" : u"module date/time", [&] { return ModuleDateTimeText(moduleFile); });
    add(u"version", [&] {
      const std::u16string versionVar = VersionVar();
      // A version variable, when set, wins over the version read from the file.
      return versionVar.empty() ? FileVersionUnlessLoaderBusy(moduleFile) : versionVar;
    });
  }
  // Only when that library is loaded in the process.
  if (const HMODULE bde = GetModuleHandleW(L"idapi32.dll")) {
    add(u"bde version", [&] { return FileVersionUnlessLoaderBusy(ModuleFileName(bde)); });
  }
  add(u"compiled with", [] { return CompilerText(); });
  add(u"Stackward version", [] { return std::u16string(u"5.2.0"); });
  // One line per plug-in selected by the setting, named after the plug-in; each text is computed
  // under its own guard.
  for (const TBugReportPlugin& plugin : PluginsOfSetting(GetPropStr(sw_keys::kPlugins), false)) {
    add(plugin.Name, [&] { return PluginText(plugin, *this); });
  }
  // Added outside any guard, so this line is always present, and its position is used below as the
  // insertion point.
  lines.emplace_back(u"callstack crc", kPendingValue);
  add(u"exception number", [] { return Ascii(std::to_string(NextExceptionNumber())); });
  if (FExceptType != etFrozen) add(u"exception class", [&] { return GetExceptClass(); });
  add(u"exception message", [&] {
    if (FExceptType == etFrozen) return GetFrozenMsg();
    const std::u16string message = GetExceptMessage();
    // A message that only repeats the class name is shown as empty.
    return message == GetExceptClass() ? std::u16string() : SingleLineValue(message);
  });

  FBugReportHeader->Lock();
  for (const auto& [name, value] : lines) FBugReportHeader->SetContent(name, value);
  // Lines added later (by the assistants) go in front of "callstack crc".
  FBugReportHeader->SetAddIndex(FBugReportHeader->FindItem(u"callstack crc"));
  FBugReportHeader->Unlock();
}

}  // namespace palvetta
