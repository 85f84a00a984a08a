// The report of a real access violation on a worker thread, as the exception thread makes
// it while the crashed thread waits: its header, the crashed thread first with the
// faulting function innermost (named from this program's own map), the main thread, the
// registers of the captured context, the stack dump and the disassembly.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "crash/disasm/function_listing.h"
#include "crash/process/os_exceptions.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "crash/stack/win/prepared_stack_capture.h"

// What the handler saw, and the crashed thread held until the report is made.
CONTEXT gCrashContext;
// The handler writes the record and context before it signals gCrashed, so the test thread reads
// complete copies after its wait.
EXCEPTION_RECORD gCrashRecord;
// Both events are manual-reset. gCrashed is set by the handler once the copies exist; gRelease is
// set in TearDown and lets the held thread go on.
HANDLE gCrashed = nullptr;
HANDLE gRelease = nullptr;
// Written by CreateThread before the worker runs, and compared by the handler to pick out the
// worker's fault.
DWORD gCrashedThread = 0;
// The pointer itself is volatile, so its null value is loaded at run time and the store below is
// really executed and faults.
int* volatile gNowhere = nullptr;

// Kept out of line so that it has its own frame and name for the innermost stack line.
extern "C" __attribute__((noinline)) int ReportTestFaultingFunction(int value) {
  *gNowhere = value;
  // Not reached: the handler moves the thread to ExitThread instead of back here.
  return value + 1;
}

extern "C" __attribute__((noinline)) DWORD WINAPI ReportTestWorker(void*) {
  // Adding 1 after the call means the call cannot become a tail jump, so this function's frame
  // stays on the stack, where the report is expected to name it.
  return static_cast<DWORD>(ReportTestFaultingFunction(5)) + 1;
}

// Takes the prepared stack as a throw would, two calls deep.
extern "C" __attribute__((noinline)) size_t ReportTestPrepareAtThrow(palvetta::TPreparedEntry* out, size_t count,
                                                                     const void** address) {
  *address = __builtin_return_address(0);
  // The return address taken above lies in ReportTestThrowingFunction. That address stands for the
  // throw, and the stack is prepared from this function's frame.
  return palvetta::PrepareCurrentStack(reinterpret_cast<uint64_t>(__builtin_frame_address(0)), 0, false,
                                       std::span(out, count));
}

extern "C" __attribute__((noinline)) size_t ReportTestThrowingFunction(palvetta::TPreparedEntry* out, size_t count,
                                                                       const void** address) {
  const size_t taken = ReportTestPrepareAtThrow(out, count, address);
  return taken + 1 - 1;
}

namespace palvetta {
namespace {

// Only the worker's access violation is taken; every other exception and thread goes on to the
// remaining handlers. The thread then blocks until TearDown, so its stack memory stays as it was
// at the fault while the report reads it and the test dumps it.
LONG CALLBACK HoldCrashedThread(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || GetCurrentThreadId() != gCrashedThread) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  gCrashContext = *info->ContextRecord;
  gCrashRecord = *info->ExceptionRecord;
  SetEvent(gCrashed);
  WaitForSingleObject(gRelease, INFINITE);
  // The thread ends as if it had called ExitThread(3).
  info->ContextRecord->Rsp = (info->ContextRecord->Rsp & ~DWORD64{15}) - 40;
  info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&ExitThread);
  // On x64 Windows the first argument is passed in RCX, so ExitThread receives exit code 3, which
  // TearDown checks.
  info->ContextRecord->Rcx = 3;
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Each UTF-16 unit is cut to its low byte, so only ASCII text comes through unchanged.
std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// 16 zero-padded lower-case hex digits, the form in which the checks below look for addresses and
// registers; 24 bytes leave room for the terminating zero.
std::string Hex16(uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// The section's text after its title line, up to the next empty line.
std::string SectionOf(const std::string& report, const std::string& title) {
  // The leading empty line makes only a title that opens a section match.
  const size_t start = report.find("\r\n\r\n" + title);
  if (start == std::string::npos) return {};
  // start + 4 skips the empty line's two breaks, so this finds the end of the title line itself.
  const size_t body = report.find("\r\n", start + 4);
  const size_t end = report.find("\r\n\r\n", body);
  // With no later empty line, the section runs to the end of the report.
  return report.substr(body + 2, end == std::string::npos ? std::string::npos : end - body - 2);
}

class CrashReport : public testing::Test {
 protected:
  void SetUp() override {
    LinkDisassembler();
    gCrashed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gRelease = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // First position in the handler chain, so the fault reaches this handler before any other
    // vectored handler.
    FHandler = AddVectoredExceptionHandler(1, HoldCrashedThread);
    // Created suspended so that gCrashedThread holds the id before the worker can fault and the
    // handler compares against it.
    FThread = CreateThread(nullptr, 0, &ReportTestWorker, nullptr, CREATE_SUSPENDED, &gCrashedThread);
    ResumeThread(FThread);
    // Bounded at 10 seconds; if no crash was caught, the test stops here.
    ASSERT_EQ(WaitForSingleObject(gCrashed, 10000), WAIT_OBJECT_0);
  }
  void TearDown() override {
    // Released first, or the wait below could never end. Exit code 3 then shows the thread left
    // through the handler's redirect.
    SetEvent(gRelease);
    WaitForSingleObject(FThread, 10000);
    DWORD code = 0;
    GetExitCodeThread(FThread, &code);
    EXPECT_EQ(code, 3u);
    CloseHandle(FThread);
    // Removed only after the worker has ended, so the handler is there for the whole time the
    // worker may still be running.
    RemoveVectoredExceptionHandler(FHandler);
    CloseHandle(gCrashed);
    CloseHandle(gRelease);
  }

  // The facts an unhandled-exception filter would give for the caught fault. The test's own
  // thread, waiting meanwhile, stands as the main thread.
  TExceptionFacts CrashFacts() const {
    TExceptionFacts facts;
    facts.ObjectType = &OsExceptionClass(kAccessViolationCode);
    facts.Address = gCrashRecord.ExceptionAddress;
    facts.HasRecord = true;
    // Guards the byte copy between the library's record type and the Windows one.
    static_assert(sizeof(TExceptionRecord) == sizeof(EXCEPTION_RECORD));
    std::memcpy(&facts.Record, &gCrashRecord, sizeof gCrashRecord);
    facts.HasContext = true;
    facts.Context = gCrashContext;
    facts.Source = esUnhandledFilter;
    facts.CrashedThreadId = gCrashedThread;
    facts.MainThreadId = GetCurrentThreadId();
    // 61000 ms is 1 minute and 1 second, the up time the report is checked for.
    facts.ProgramUpTimeMs = 61000;
    facts.CanContinue = true;
    return facts;
  }

  PVOID FHandler = nullptr;
  HANDLE FThread = nullptr;
};

TEST_F(CrashReport, TheWholeReportOfAWorkerAccessViolation) {
  const auto exception = CreateSWException(CrashFacts(), MainModuleSettings(0));
  // kInfinite waits until the report is complete; the report is printed so that it can be seen in
  // the test output.
  const std::string report = Ascii(exception->GetBugReport(true, TISWException::kInfinite));
  ASSERT_TRUE(exception->IsComplete()) << report;
  std::printf("%s\n", report.c_str());

  // Header lines, their colons in one column.
  for (const char* line : {"computer name", "operating system", "program up time", "process id",
                           "executable", "exception number", "exception class", "exception message",
                           "callstack crc"}) {
    // Each header name follows a line break and is followed by a space, the padding before its
    // colon.
    EXPECT_NE(report.find(std::string("\r\n") + line + " "), std::string::npos) << line;
  }
  // A reverse search from position 0 only matches at the start, so the report must begin with the
  // date line.
  EXPECT_EQ(report.rfind("date/time ", 0), 0u);
  EXPECT_NE(report.find("program up time    : 1 minute 1 second\r\n"), std::string::npos);
  EXPECT_NE(report.find("exception class    : EAccessViolation\r\n"), std::string::npos);
  // The language's English name, not the localised one ("English (United States)" here).
  wchar_t language[128] = {};
  GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLISHLANGUAGENAME, language, 128);
  EXPECT_NE(report.find("system language    : " + Ascii(reinterpret_cast<const char16_t*>(language)) + "\r\n"),
            std::string::npos);
  const size_t crc = report.find("callstack crc      : $");
  ASSERT_NE(crc, std::string::npos);
  // "callstack crc      : " takes 21 characters, leaving 31 for the value up to the line's break.
  EXPECT_EQ(report.find("\r\n", crc) - crc, 21u + 31u);
  EXPECT_EQ(report.find("will be calculated soon"), std::string::npos);

  // The crashed thread first, the faulting function innermost, then the main thread.
  char crashedTitle[32];
  // Thread titles are "$" and the id in hex without padding. Matching up to the colon and break
  // keeps one id from matching a longer one that starts with it.
  std::snprintf(crashedTitle, sizeof crashedTitle, "$%lx:\r\n", static_cast<unsigned long>(gCrashedThread));
  char mainTitle[32];
  std::snprintf(mainTitle, sizeof mainTitle, "$%lx:\r\n", static_cast<unsigned long>(GetCurrentThreadId()));
  const size_t firstSection = report.find("\r\n\r\n");
  const size_t crashedSection = report.find(crashedTitle);
  const size_t mainSection = report.find(mainTitle);
  ASSERT_NE(crashedSection, std::string::npos) << crashedTitle;
  ASSERT_NE(mainSection, std::string::npos) << mainTitle;
  // The first section's title line must end exactly at the crashed thread's title colon, which
  // makes that thread's section the first one.
  EXPECT_EQ(report.find("\r\n", firstSection + 4), report.find(":", crashedSection) + 1) << "first section";
  EXPECT_LT(crashedSection, mainSection);
  const std::string crashedStack = report.substr(report.find("\r\n", crashedSection) + 2);
  // The first stack line must start with the faulting instruction's address.
  EXPECT_EQ(crashedStack.rfind(Hex16(gCrashContext.Rip), 0), 0u) << "innermost: the faulting instruction";
  const std::string innermost = crashedStack.substr(0, crashedStack.find("\r\n"));
  EXPECT_NE(innermost.find("ReportTestFaultingFunction"), std::string::npos) << innermost;
  EXPECT_NE(crashedStack.find("ReportTestWorker"), std::string::npos);
  EXPECT_EQ(reinterpret_cast<uint64_t>(exception->GetExceptAddr()), gCrashContext.Rip);

  // The registers of the captured context.
  const std::string registers = SectionOf(report, "cpu registers:");
  EXPECT_NE(registers.find("rip = " + Hex16(gCrashContext.Rip)), std::string::npos) << registers;
  EXPECT_NE(registers.find("rsp = " + Hex16(gCrashContext.Rsp)), std::string::npos);
  EXPECT_NE(registers.find("rbp = " + Hex16(gCrashContext.Rbp)), std::string::npos);
  EXPECT_NE(registers.find("r15 = " + Hex16(gCrashContext.R15)), std::string::npos);
  EXPECT_NE(registers.find("rax = " + Hex16(gCrashContext.Rax)), std::string::npos);

  // The stack dump from the stack pointer, its first bytes those of the stack.
  const std::string dump = SectionOf(report, "stack dump:");
  EXPECT_EQ(dump.rfind(Hex16(gCrashContext.Rsp) + "  ", 0), 0u) << dump;
  char firstByte[8];
  std::snprintf(firstByte, sizeof firstByte, "%02x ", *reinterpret_cast<const uint8_t*>(gCrashContext.Rsp));
  // The dump line's bytes start at column 18, after 16 hex digits and two spaces. The held
  // thread's stack can still be read at Rsp.
  EXPECT_EQ(dump.substr(18, 3), firstByte);

  // The disassembly of the faulting function, ">" at the fault.
  const std::string listing = SectionOf(report, "disassembling:");
  const size_t marked = listing.find(Hex16(gCrashContext.Rip));
  ASSERT_NE(marked, std::string::npos) << listing;
  const std::string markedLine = listing.substr(marked, listing.find("\r\n", marked) - marked);
  EXPECT_NE(markedLine.find('>'), std::string::npos) << markedLine;

  // Thread indexes follow the report's order: the crashed thread, then the main thread.
  EXPECT_EQ(exception->GetThreadId(0), gCrashedThread);
  EXPECT_EQ(exception->GetThreadId(1), GetCurrentThreadId());
  EXPECT_NE(exception->GetCallstackCrc(0), 0u);
}

TEST_F(CrashReport, TheSameCrashGivesTheSameChecksumsAndANewNumber) {
  const auto first = CreateSWException(CrashFacts(), MainModuleSettings(0));
  // Both come from identical facts, so their stacks match, while each new exception takes the next
  // number.
  const auto second = CreateSWException(CrashFacts(), MainModuleSettings(0));
  const std::u16string firstReport = first->GetBugReport(true, TISWException::kInfinite);
  const std::u16string secondReport = second->GetBugReport(true, TISWException::kInfinite);
  EXPECT_EQ(first->GetCallstackCrc(0), second->GetCallstackCrc(0));
  EXPECT_EQ(first->GetCallstackCrc(1), second->GetCallstackCrc(1));
  const auto number = [](const std::u16string& report) {
    const size_t line = report.find(u"exception number");
    // stoi reads the digits of the six characters after ": " and stops at the first character that
    // is not a digit.
    return std::stoi(Ascii(report.substr(report.find(u": ", line) + 2, 6)));
  };
  EXPECT_EQ(number(secondReport), number(firstReport) + 1);
}

TEST_F(CrashReport, SectionsFollowTheSettings) {
  const auto exception = CreateSWException(CrashFacts(), MainModuleSettings(0));
  // The switches are changed after creation and before the report is asked for, and the report
  // follows them.
  exception->SetShowCpuRegisters(false);
  exception->SetShowStackDump(false);
  exception->SetShowDisAsm(false);
  exception->SetListThreads(false);
  const std::string report = Ascii(exception->GetBugReport(true, TISWException::kInfinite));
  EXPECT_EQ(report.find("cpu registers:"), std::string::npos);
  EXPECT_EQ(report.find("stack dump:"), std::string::npos);
  EXPECT_EQ(report.find("disassembling:"), std::string::npos);
  // With threads not listed, only index 0 is filled.
  EXPECT_EQ(exception->GetThreadId(1), 0u) << "only the crashed thread is traced";
  // and only its section is there: no other thread's is left waiting for its trace.
  char mainTitle[32];
  std::snprintf(mainTitle, sizeof mainTitle, "$%lx:\r\n", static_cast<unsigned long>(GetCurrentThreadId()));
  EXPECT_EQ(report.find(mainTitle), std::string::npos) << report;
  EXPECT_EQ(report.find("will be calculated soon"), std::string::npos) << report;

  const auto silent = CreateSWException(CrashFacts(), MainModuleSettings(0));
  // With report creation off, the report is empty even though everything was waited for.
  silent->SetCreateBugReport(false);
  EXPECT_EQ(silent->GetBugReport(true, TISWException::kInfinite), u"");
}

TEST_F(CrashReport, AFreezeShowsTheMainThreadFirstWithoutExceptionLocation) {
  // No record and no context are given, so there is nothing to locate and no registers to show.
  TExceptionFacts facts;
  facts.Type = etFrozen;
  facts.MainThreadId = gCrashedThread;  // the held worker stands for a frozen main thread
  facts.CrashedThreadId = gCrashedThread;
  const auto exception = CreateSWException(facts, MainModuleSettings(0));
  const std::string report = Ascii(exception->GetBugReport(true, TISWException::kInfinite));
  // A freeze has no exception class line. Its message line is the settings' frozen message.
  EXPECT_EQ(report.find("exception class"), std::string::npos);
  EXPECT_NE(report.find("exception message  : " + Ascii(MainModuleSettings(0)->GetFrozenMsg())), std::string::npos)
      << report;
  EXPECT_EQ(exception->GetThreadId(0), gCrashedThread);
  EXPECT_EQ(report.find("exception location"), std::string::npos);
  EXPECT_EQ(report.find("cpu registers:"), std::string::npos) << "no context";
}

// A C++ exception: the context is gone by the time it is reported, the stack prepared at
// the throw stands for it.
TEST_F(CrashReport, AThrownExceptionIsTracedFromItsPreparedStack) {
  TPreparedEntry entries[256];
  const void* throwAddress = nullptr;
  // The entries come from this thread's own stack, taken two calls deep as at a throw; at least
  // one entry is required.
  const size_t count = ReportTestThrowingFunction(entries, 256, &throwAddress);
  ASSERT_GT(count, 0u);
  const std::runtime_error object("thrown");
  TExceptionFacts facts;
  facts.Object = &object;
  facts.ObjectType = &typeid(object);
  facts.Address = throwAddress;
  facts.CrashedThreadId = GetCurrentThreadId();
  facts.MainThreadId = GetCurrentThreadId();
  // With no context in the facts, the prepared entries are what the crashed thread is traced from.
  facts.PreparedStack.assign(entries, entries + count);
  const auto exception = CreateSWException(facts, MainModuleSettings(0));
  const std::string report = Ascii(exception->GetBugReport(true, TISWException::kInfinite));
  EXPECT_NE(report.find("exception class    : std::runtime_error\r\n"), std::string::npos);
  EXPECT_NE(report.find("exception message  : thrown.\r\n"), std::string::npos);
  const size_t stack = report.find("\r\n\r\n");
  // 200 characters of the first section's body, cut at its first break, give the innermost stack
  // line. That line must name the function the throw address was taken from.
  const std::string firstLine = report.substr(report.find("\r\n", stack + 4) + 2, 200);
  EXPECT_NE(firstLine.substr(0, firstLine.find("\r\n")).find("ReportTestThrowingFunction"), std::string::npos)
      << report;
}

}  // namespace
}  // namespace palvetta
