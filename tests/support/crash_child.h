#pragma once
// A crashing helper program beside the test program, run with its report file in a
// temporary folder of its own: `CHILD "<folder>\bugreport.txt" ARGUMENTS`, started in
// that folder, its exit code taken on the Windows side.

#include <windows.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace palvetta::e2e {

class TCrashChild {
 public:
  // programName: the file name of a program built beside this test program.
  explicit TCrashChild(const wchar_t* programName);

  const std::filesystem::path& Folder() const { return FFolder.Path(); }
  const std::filesystem::path& Report() const { return FReport; }

  std::wstring CommandLine(const std::wstring& arguments) const;
  // The exit code; ~0u, and a test failure, when it could not start or did not end in a minute.
  DWORD Run(const std::wstring& arguments) const;
  // The report file's bytes; empty when there is none.
  std::string ReportText() const;

 private:
  TTempFolder FFolder;
  std::filesystem::path FProgram;
  std::filesystem::path FReport;
};

}  // namespace palvetta::e2e
