/*
 * Helpers for the end-to-end tests: they find the programs built beside the test executable, start
 * a program with its output caught in a file, and turn a test's project into a batch file and run
 * it. GeneratedBatch writes the batch file from Project, runs it through Runner and adds every
 * run's output to Log. TearDown prints that log and the generated file only when the test failed.
 */
#include "e2e_support.h"

#include "base/win/program.h"
#include "items/control_of_flow/control_of_flow_items.h"
#include "model/batch_generator.h"
#include "support/batch_runner.h"
#include "support/project_files.h"

namespace palvetta::e2e {

// The folder of the running test program, where argecho.exe and find_stand_in.exe are expected.
fs::path ExeFolder() { return fs::path(ProgramPath()).parent_path(); }

fs::path ArgEcho() { return ExeFolder() / L"argecho.exe"; }
fs::path FindStandIn() { return ExeFolder() / L"find_stand_in.exe"; }

// Each argument is shown in brackets so empty ones and ones with blanks stay visible: {"a b", ""}
// with exit code 0 gives "--- run with [a b] []: exit code 0".
std::string DescribeRun(const std::vector<std::string>& arguments, const TBatchResult& result) {
  std::string shown;
  for (const auto& argument : arguments) shown += " [" + argument + "]";
  return "--- run with" + (shown.empty() ? std::string(" no arguments") : shown) +
         ": exit code " + std::to_string(result.ExitCode) +
         (result.TimedOut ? ", timed out" : "") + "\n" + result.Output;
}

fs::path ProjectFile(const std::string& name) {
  return fs::path(Widen(PALVETTA_E2E_PROJECTS)) / Widen(name);
}

// Wine's ntdll exports wine_get_version and Windows' does not, so the lookup tells the two apart.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

ProgramRun RunProgram(const fs::path& program, const std::vector<fs::path>& arguments,
                      const fs::path& outputFile) {
  // The program and each argument are wrapped in quotes so that a blank keeps them one word.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  for (const auto& argument : arguments) commandLine += L" \"" + argument.wstring() + L"\"";
  // The handle must be inheritable because CreateProcessW below is told to inherit handles.
  // Standard output and error share one file, so they interleave in the order written.
  SECURITY_ATTRIBUTES inheritable{};
  inheritable.nLength = sizeof inheritable;
  inheritable.bInheritHandle = TRUE;
  const HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create the output file");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  const bool started = StartWithRetries([&] {
    return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process) != FALSE;
  });
  // Read right after the start, before CloseHandle can overwrite the last error.
  const DWORD error = GetLastError();
  CloseHandle(output);
  if (!started) throw std::runtime_error("cannot start " + PathToUtf8(program) + " (error " + std::to_string(error) + ")");
  ProgramRun run;
  // After 60 seconds the process is killed and awaited, so the exit code (then 1) and the output
  // file are final before they are read.
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    run.TimedOut = true;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.ExitCode = code;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.Output = ReadFileBytes(outputFile);
  return run;
}

// The batch file is written anew on each call, so project changes between runs take effect.
TBatchResult GeneratedBatch::Run(const std::vector<std::string>& arguments) {
  TBatchGenerator maker;
  maker.Project = &Project;
  maker.MakeBatchFile(PathToUtf8(BatchFile()));
  Runner.Arguments = arguments;
  const TBatchResult result = Runner.Run(BatchFile());
  Log += DescribeRun(arguments, result);
  return result;
}

// Runs with whatever Runner.Arguments an earlier Run left, since this method takes no arguments.
TBatchResult GeneratedBatch::RunThroughBatchgen() {
  const fs::path project = Temp.Path() / L"project.kwj";
  WriteFileReplacing(project, testing::SaveProject(Project));
  const ProgramRun made = RunProgram(fs::path(Widen(PALVETTA_BATCHGEN)), {project, BatchFile()},
                                     Temp.Path() / L"batchgen output.txt");
  Log += "--- batchgen: exit code " + std::to_string(made.ExitCode) +
         (made.TimedOut ? ", timed out" : "") + "\n" + made.Output;
  EXPECT_FALSE(made.TimedOut);
  EXPECT_EQ(made.ExitCode, 0u);
  EXPECT_TRUE(fs::exists(BatchFile()));
  const TBatchResult result = Runner.Run(BatchFile());
  Log += DescribeRun(Runner.Arguments, result);
  EXPECT_FALSE(result.TimedOut);
  return result;
}

// Every name becomes a copy of argecho in one folder. PathPrepend is replaced, not extended, so
// only the last call's folder is prepended.
void GeneratedBatch::StandIns(std::initializer_list<const wchar_t*> names) {
  const fs::path folder = Temp.Folder(L"stand ins");
  for (const wchar_t* name : names) {
    fs::copy_file(ArgEcho(), folder / (std::wstring(name) + L".exe"),
                  fs::copy_options::overwrite_existing);
  }
  Runner.PathPrepend = {folder};
}

void GeneratedBatch::OpenIfBlock(const std::string& condition) {
  Project.Add<TIfItem>().Condition = condition;
}

void GeneratedBatch::CloseIfBlock() { Project.Add<TIfEndItem>(); }

void GeneratedBatch::TearDown() {
  if (!HasFailure()) return;
  std::error_code missing;
  if (fs::exists(BatchFile(), missing)) {
    std::cout << "--- generated " << PathToUtf8(BatchFile()) << "\n"
              << BatchCodePage().ToUtf8(ReadFileBytes(BatchFile()));
  }
  std::cout << Log << "---\n";
}

}  // namespace palvetta::e2e
