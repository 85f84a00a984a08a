/*
 * Runs a helper program found beside the test executable, with its report path as the first
 * argument, and turns a failed start or a timeout into a gtest failure; ReportText reads back the
 * report the child left in its temporary folder.
 */
#include "support/crash_child.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/child_process.h"

namespace palvetta::e2e {

namespace {

constexpr DWORD kChildTimeoutMs = 60000;

std::filesystem::path BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  // A null module handle names the running test executable, whose folder holds the helper.
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path() / name;
}

}  // namespace

// FReport's initializer reads FFolder, which is declared earlier and so is built first.
TCrashChild::TCrashChild(const wchar_t* programName)
    : FProgram(BesideThisProgram(programName)), FReport(FFolder.Path() / "bugreport.txt") {}

std::wstring TCrashChild::CommandLine(const std::wstring& arguments) const {
  return L"\"" + FProgram.wstring() + L"\" \"" + FReport.wstring() + L"\" " + arguments;
}

DWORD TCrashChild::Run(const std::wstring& arguments) const {
  const TChildExit run = RunChildProcess(CommandLine(arguments), Folder(), kChildTimeoutMs);
  if (!run.Started) ADD_FAILURE() << "cannot start the child: " << run.StartError;
  if (run.TimedOut) ADD_FAILURE() << "the child did not end in time";
  return run.Started && !run.TimedOut ? run.ExitCode : ~0u;
}

std::string TCrashChild::ReportText() const {
  std::ifstream in(FReport, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace palvetta::e2e
