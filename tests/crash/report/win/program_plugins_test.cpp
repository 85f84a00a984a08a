// The program's own plug-ins in a real report: "modules" lists what a Toolhelp snapshot
// of the process lists, "processes" what Toolhelp snapshots of the system list, and
// "hardware" has the shape of classes with their devices.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/case_folding.h"
#include "base/path_text.h"
#include "base/text_edit.h"
#include "base/text_search.h"
#include "base/utf.h"
#include "crash/process/win/process_facts.h"
#include "crash/report/report_page.h"
#include "crash/report/win/program_plugins.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "support/ascii_text.h"
#include "system/win/system_info.h"

#include "short_report_exception.h"

namespace palvetta {
namespace {

std::vector<std::u16string> Lines(const std::u16string& section) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start <= section.size()) {
    const size_t end = section.find(u"\r\n", start);
    lines.push_back(section.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  return lines;
}

std::u16string Lower(std::u16string_view text) { return LowerCaseW(text); }

std::u16string Hex16(const void* address) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  return Utf8ToUtf16(text);
}

// The running processes by id, with their names in lower case.
std::map<uint32_t, std::u16string> ProcessSnapshot() {
  std::map<uint32_t, std::u16string> processes;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    processes[entry.th32ProcessID] = Lower(FromWide(entry.szExeFile));
  }
  CloseHandle(snapshot);
  return processes;
}

// Whether a process with this id runs now.
bool IsRunning(uint32_t id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return false;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

class ProgramPlugins : public testing::Test {
 protected:
  void SetUp() override { AddProgramPlugins(); }
  void TearDown() override { RemoveProgramPlugins(); }

  // The lines of the plug-in's section in the report of an exception on this thread.
  std::vector<std::u16string> SectionLines(std::u16string_view plugin) {
    static const std::runtime_error object("x");
    const auto exception = ShortReportException(object);
    exception->SetPropStr("Plugins", plugin);
    FReport = exception->GetBugReport(true, TISWException::kInfinite);
    const std::u16string section = ReportSectionValue(FReport, plugin);
    if (section.empty()) return {};
    std::vector<std::u16string> lines = Lines(section);
    lines.erase(lines.begin());  // the title's line break
    return lines;
  }

  std::u16string FReport;
};

TEST_F(ProgramPlugins, TheShippedSettingsOrderModulesProcessesHardware) {
  const auto exception = CreateSWException(TExceptionFacts{}, MainModuleSettings(0));
  exception->SetDontCompleteYet(true);
  const std::string report = Narrow(exception->GetBugReport(false, 0));
  const size_t modules = report.find("\r\n\r\nmodules:\r\n");
  const size_t processes = report.find("\r\n\r\nprocesses:\r\n");
  const size_t hardware = report.find("\r\n\r\nhardware:\r\n");
  ASSERT_NE(modules, std::string::npos) << report;
  EXPECT_LT(modules, processes);
  EXPECT_LT(processes, hardware);
  EXPECT_NE(hardware, std::string::npos);
}

// One module of the section: its columns split at their start positions.
struct TModuleLine {
  std::u16string Handle, Name, Version, Folder;
};

TEST_F(ProgramPlugins, ModulesAreThoseOfAToolhelpSnapshot) {
  ModulesPluginText();  // loads what listing them loads, before both lists are taken
  const std::vector<std::u16string> lines = SectionLines(u"modules");
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  std::map<std::u16string, std::u16string> expected;  // handle -> lower-case path
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    expected[Hex16(entry.hModule)] = Lower(FromWide(entry.szExePath));
  }
  CloseHandle(snapshot);
  ASSERT_FALSE(lines.empty()) << Narrow(FReport);

  // The columns start at the same place on every line: the version's after the longest
  // name and a blank, the folder's after the longest version and a blank.
  size_t versionColumn = 0;
  size_t folderColumn = 0;
  for (const std::u16string& line : lines) {
    const size_t nameEnd = line.find(u' ', 17);
    const size_t folder = line.find(u":\\") - 1;
    versionColumn = std::max(versionColumn, nameEnd + 1);
    folderColumn = std::max(folderColumn, folder);
  }
  std::map<std::u16string, std::u16string> listed;
  for (const std::u16string& line : lines) {
    SCOPED_TRACE(Narrow(line));
    ASSERT_GT(line.size(), folderColumn);
    TModuleLine module{line.substr(0, 16), line.substr(17, versionColumn - 17),
                       line.substr(versionColumn, folderColumn - versionColumn), line.substr(folderColumn)};
    EXPECT_EQ(line[16], u' ');
    TrimInPlaceW(module.Name);
    TrimInPlaceW(module.Version);
    EXPECT_EQ(module.Folder.back(), u'\\');
    const std::u16string path = module.Folder + module.Name;
    EXPECT_EQ(module.Version, GetFileVersionText(path));
    listed[module.Handle] = Lower(path);
  }
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(listed[Hex16(GetModuleHandleW(nullptr))], Lower(ModuleFileName()));
}

// Processes come and go while the report is made: every process listed is in a snapshot
// taken before or after it, under the same name, and every process in both is listed.
TEST_F(ProgramPlugins, ProcessesAreThoseOfToolhelpSnapshots) {
  const std::map<uint32_t, std::u16string> before = ProcessSnapshot();
  const std::vector<std::u16string> lines = SectionLines(u"processes");
  const std::map<uint32_t, std::u16string> after = ProcessSnapshot();
  ASSERT_FALSE(lines.empty()) << Narrow(FReport);
  const size_t idDigits = lines.front().find(u' ');
  std::set<uint32_t> listed;
  for (const std::u16string& line : lines) {
    SCOPED_TRACE(Narrow(line));
    ASSERT_EQ(line.find(u' '), idDigits) << "ids padded to one width";
    const uint32_t id = static_cast<uint32_t>(std::stoul(Narrow(line.substr(0, idDigits)), nullptr, 16));
    EXPECT_TRUE(listed.insert(id).second) << "listed once";
    // An id may have passed to a new process between the snapshots: either name will do.
    bool named = false;
    bool known = false;
    for (const auto* snapshot : {&before, &after}) {
      const auto entry = snapshot->find(id);
      if (entry == snapshot->end()) continue;
      known = true;
      const std::u16string& name = entry->second;
      named = named || (Lower(line.substr(idDigits + 1, name.size())) == name &&
                        line.size() > idDigits + 1 + name.size() && line[idDigits + 1 + name.size()] == u' ');
    }
    // A process may also have begun and ended between the snapshots (other tests run beside).
    if (!known) {
      EXPECT_FALSE(IsRunning(id)) << "a running process no snapshot has";
      continue;
    }
    // A process still starting or already ending has no image name yet or any more in the
    // system's records, and is listed as the nameless one is.
    const bool comingOrGoing = !before.count(id) || !after.count(id);
    const bool nameless = line.compare(idDigits + 1, 5, u"Idle ") == 0;
    EXPECT_TRUE(named || (comingOrGoing && nameless)) << "listed under its name, padded";
  }
  for (const auto& [id, name] : before) {
    const auto later = after.find(id);
    if (later != after.end() && later->second == name) {
      EXPECT_EQ(listed.count(id), 1u) << Narrow(name);
    }
  }
  // This process: its folder without the final backslash, at normal priority.
  const std::u16string own = *std::find_if(lines.begin(), lines.end(), [&](const std::u16string& line) {
    return std::stoul(Narrow(line.substr(0, idDigits)), nullptr, 16) == GetCurrentProcessId();
  });
  std::u16string folder = PathFolder(ModuleFileName());
  folder.pop_back();
  EXPECT_EQ(Lower(own.substr(own.size() - folder.size())), Lower(folder)) << Narrow(own);
  EXPECT_NE(own.find(u" normal "), std::u16string::npos) << Narrow(own);
}

// Strips the driver's suffix: " (driver 1.2.3)".
std::u16string DescriptionOf(const std::u16string& device) {
  const size_t driver = device.rfind(u" (driver ");
  return driver != std::u16string::npos && device.back() == u')' ? device.substr(0, driver) : device;
}

// The system's device list is short under Wine and may be empty: the test checks the
// shape, not the devices.
TEST_F(ProgramPlugins, HardwareIsClassesEachWithItsSortedDevices) {
  const bool installerLoaded = GetModuleHandleW(L"setupapi.dll") != nullptr;
  const std::u16string text = HardwarePluginText();
  if (!installerLoaded) {
    EXPECT_EQ(GetModuleHandleW(L"setupapi.dll"), nullptr) << "the device installer is freed after the listing";
  }
  const std::vector<std::u16string> lines = SectionLines(u"hardware");
  if (text.empty()) {
    EXPECT_TRUE(lines.empty()) << "an empty list leaves no section";
    GTEST_SKIP() << "the system lists no devices";
  }
  std::printf("%s\n", Narrow(text).c_str());
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.front().rfind(u"+ ", 0), 0u);
  std::u16string lastClass;
  std::u16string lastDevice;
  size_t devices = 0;
  for (const std::u16string& line : lines) {
    SCOPED_TRACE(Narrow(line));
    if (line.rfind(u"+ ", 0) == 0) {
      if (!lastClass.empty()) {
        EXPECT_GT(devices, 0u) << "a class without devices";
      }
      EXPECT_LE(CompareTextW(lastClass, line.substr(2)), 0);
      EXPECT_GT(line.size(), 2u);
      lastClass = line.substr(2);
      lastDevice.clear();
      devices = 0;
    } else {
      ASSERT_EQ(line.rfind(u"  - ", 0), 0u);
      const std::u16string device = DescriptionOf(line.substr(4));
      EXPECT_LE(CompareTextW(lastDevice, device), 0);
      lastDevice = device;
      ++devices;
    }
  }
  EXPECT_GT(devices, 0u);
}

}  // namespace
}  // namespace palvetta
