// A program with the whole reporter whose handlers and presenter note what they see, one
// line each, in a notes file, for the handler chain's, the pause's and the freeze
// watcher's tests: handler_chain_child <folder> <case>. The report goes to
// "<folder>\bugreport.txt", the notes to "<folder>\notes.txt"; times in the notes are
// milliseconds since the program started. It exits 0 when it ran to its end.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "crash/capture/win/crash_reporter.h"
#include "crash/capture/win/exception_presenter.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/process/win/process_start.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"

namespace {

using palvetta::TISWException;
using TException = std::shared_ptr<TISWException>;

std::wstring gFolder;
ULONGLONG gStart = 0;
std::mutex gNotesLock;

long long Now() { return static_cast<long long>(GetTickCount64() - gStart); }

void Note(const std::string& line) {
  std::lock_guard lock(gNotesLock);
  FILE* file = _wfopen((gFolder + L"\\notes.txt").c_str(), L"ab");
  if (!file) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

// The handlers note their name and the thread they run on.
std::string ThreadName() {
  return GetCurrentThreadId() == palvetta::MainThreadId() ? "main thread" : "other thread";
}

void QuickHandler(const TException&, bool&) { Note("quick on " + ThreadName()); }
void OnSuccessHandler(const TException&, bool&) { Note("on-success on " + ThreadName()); }
void AlwaysHandler(const TException&, bool&) { Note("always on " + ThreadName()); }
// Both post-processing handlers handle the exception: the second still runs.
void FirstPostHandler(const TException&, bool& handled) {
  Note("first post");
  handled = true;
}
void SecondPostHandler(const TException&, bool& handled) {
  Note("second post");
  handled = true;
}

volatile int* gUnmapped = reinterpret_cast<int*>(16);

// An exception the main thread reports while it runs handlers is not reported: the
// exception thread waits for the main thread, which would wait for the exception thread.
void ReportingHandler(const TException&, bool&) {
  Note("reporting on " + ThreadName());
  try {
    throw std::runtime_error("reported inside a handler");
  } catch (...) {
    palvetta::ReportEscapedException(true);
  }
}

void RegisterMainThreadHandlers() {
  palvetta::AddExceptHandler(&OnSuccessHandler, palvetta::stTrySyncCallOnSuccess, palvetta::epMainPhase);
  palvetta::AddExceptHandler(&AlwaysHandler, palvetta::stTrySyncCallAlways, palvetta::epMainPhase);
}

DWORD WINAPI FaultingWorker(void*) {
  *gUnmapped = 1;
  return 0;
}

// Waits for the thread, dispatching the main thread's messages meanwhile.
void WaitTurningMessages(HANDLE thread) {
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

void TurnMessagesFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

HANDLE Start(LPTHREAD_START_ROUTINE routine) { return CreateThread(nullptr, 0, routine, nullptr, 0, nullptr); }

// Exception handlers on every pass; the main thread turns its messages while a worker
// faults, so the hand-off reaches it.
int HandlersCase() {
  palvetta::AddExceptHandler(&QuickHandler, palvetta::stDontSync, palvetta::epQuickFiltering);
  palvetta::AddExceptHandler(&ReportingHandler, palvetta::stTrySyncCallOnSuccess, palvetta::epMainPhase);
  RegisterMainThreadHandlers();
  palvetta::AddExceptHandler(&FirstPostHandler, palvetta::stDontSync, palvetta::epPostProcessing);
  palvetta::AddExceptHandler(&SecondPostHandler, palvetta::stDontSync, palvetta::epPostProcessing);
  HANDLE worker = Start(&FaultingWorker);
  WaitTurningMessages(worker);
  CloseHandle(worker);
  return 0;
}

// The presenter with its show replaced by the case's own.
void ShowWith(void (*show)(const TException&)) {
  palvetta::TExceptionActions actions = palvetta::PresenterActions();
  actions.Show = show;
  palvetta::SetExceptionActions(actions);
}

// Takes over the first saving of the report it is offered; notes every action.
std::atomic<int> gSaveOffers{0};

void ActionHandler(palvetta::TExceptAction action, const TException&, bool& handled) {
  Note("action " + std::to_string(action) + " on " + ThreadName());
  handled = action == palvetta::eaSaveBugReport && ++gSaveOffers == 1;
}

// The presenter offers the user's actions through the installed function, as the box
// does.
void OfferActions(const TException& exception) {
  const auto offer = palvetta::PresenterActions().RunActionHandlers;
  for (const auto action : {palvetta::eaSaveBugReport, palvetta::eaShowBugReport}) {
    Note("taken over: " + std::to_string(offer(action, nullptr, exception)));
  }
}

int ActionsCase() {
  ShowWith(&OfferActions);
  palvetta::AddActionHandler(&ActionHandler, palvetta::stTrySyncCallAlways);
  HANDLE worker = Start(&FaultingWorker);
  WaitTurningMessages(worker);
  CloseHandle(worker);
  return 0;
}

// The report is completed while the post-processing handlers run: the handlers of the
// complete report's phase then run once more, from the completion.
void DeferCompletion(const TException& exception, bool&) { exception->SetDontCompleteYet(true); }
void CompletingPostHandler(const TException& exception, bool&) {
  Note("post");
  exception->GetBugReport_();
  Note("post done");
}
void CompleteReportHandler(const TException& exception, bool&) {
  Note("complete report in phase " + std::to_string(exception->GetPhase()) + ", complete " +
       std::to_string(exception->IsComplete()));
}

int CompletePhaseCase() {
  palvetta::AddExceptHandler(&DeferCompletion, palvetta::stDontSync, palvetta::epQuickFiltering);
  palvetta::AddExceptHandler(&CompletingPostHandler, palvetta::stDontSync, palvetta::epPostProcessing);
  palvetta::AddExceptHandler(&CompleteReportHandler, palvetta::stDontSync, palvetta::epCompleteReport);
  HANDLE worker = Start(&FaultingWorker);
  WaitTurningMessages(worker);
  CloseHandle(worker);
  return 0;
}

// The settings close the program after every exception; the action handler that is told
// of it tries to keep it, which it cannot.
void KeepingActionHandler(palvetta::TExceptAction action, const TException&, bool& handled) {
  Note("action " + std::to_string(action));
  handled = action == palvetta::eaCloseApplication;
}

int AutoCloseCase() {
  palvetta::AddActionHandler(&KeepingActionHandler, palvetta::stDontSync);
  HANDLE worker = Start(&FaultingWorker);
  WaitTurningMessages(worker);
  CloseHandle(worker);
  Note("went on");
  return 0;
}

// Two workers count their rounds: one takes its messages each round, one only sleeps.
// A third takes its messages too but was started through std::thread: the run time's
// thread start stands between the program and CreateThread.
std::atomic<long> gLoopRounds{0};
std::atomic<long> gStdLoopRounds{0};
std::atomic<long> gPlainRounds{0};
std::atomic<bool> gStopCounting{false};

DWORD WINAPI LoopWorker(void* rounds) {
  while (!gStopCounting) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    ++*static_cast<std::atomic<long>*>(rounds);
    Sleep(5);
  }
  return 0;
}

DWORD WINAPI PlainWorker(void*) {
  while (!gStopCounting) {
    ++gPlainRounds;
    Sleep(5);
  }
  return 0;
}

void NoteCountsWhileShown(const TException&) {
  const long loop = gLoopRounds;
  const long stdLoop = gStdLoopRounds;
  const long plain = gPlainRounds;
  Sleep(600);
  Note("while shown: loop worker " + std::to_string(gLoopRounds - loop) + ", plain worker " +
       std::to_string(gPlainRounds - plain) + ", std::thread loop worker " + std::to_string(gStdLoopRounds - stdLoop));
}

int PauseCase() {
  ShowWith(&NoteCountsWhileShown);
  HANDLE workers[2] = {CreateThread(nullptr, 0, &LoopWorker, &gLoopRounds, 0, nullptr), Start(&PlainWorker)};
  std::thread stdWorker([] { LoopWorker(&gStdLoopRounds); });
  Sleep(200);  // all are counting
  HANDLE faulting = Start(&FaultingWorker);
  WaitForSingleObject(faulting, INFINITE);
  CloseHandle(faulting);
  const long loop = gLoopRounds;
  Sleep(300);
  Note("after: loop worker " + std::to_string(gLoopRounds - loop));
  gStopCounting = true;
  stdWorker.join();
  WaitForMultipleObjects(2, workers, TRUE, INFINITE);
  for (HANDLE worker : workers) CloseHandle(worker);
  return 0;
}

// Notes when the freeze came and when its report was complete: the watcher counts again
// only once the report is done.
void NoteFreeze(const TException& exception) {
  if (exception->GetExceptType() != palvetta::etFrozen) return;
  Note("freeze shown at " + std::to_string(Now()));
  exception->GetBugReport_();
  Note("freeze done at " + std::to_string(Now()));
}

// The main thread stays blocked: a freeze after the time-out, the next after half as long
// again.
int FreezeTwiceCase() {
  ShowWith(&NoteFreeze);
  RegisterMainThreadHandlers();
  Note("main thread blocked at " + std::to_string(Now()));
  Sleep(8500);
  Note("main thread awake at " + std::to_string(Now()));
  TurnMessagesFor(500);
  return 0;
}

// Caught exceptions go to the hidden-exception handlers: one notes each, the other asks
// for a report of the one whose message says so. Each is thrown in a function of its own.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

void NoteHidden(const TException& exception, bool&) {
  Note("hidden " + Narrow(exception->GetExceptClass()) + ": " + Narrow(exception->GetExceptMessage()) + " on " +
       ThreadName());
}
void ReportSomeHidden(const TException& exception, bool& handled) {
  if (exception->GetExceptMessage().find(u"report me") != std::u16string::npos) handled = false;
}

extern "C" __attribute__((noinline)) void HiddenChildThrowQuietly() { throw std::runtime_error("caught quietly"); }
extern "C" __attribute__((noinline)) void HiddenChildThrowToReport() { throw std::logic_error("caught, report me"); }

DWORD WINAPI CatchingWorker(void*) {
  try {
    HiddenChildThrowToReport();
  } catch (const std::exception&) {
  }
  return 0;
}

int HiddenCase() {
  try {
    HiddenChildThrowQuietly();
  } catch (const std::exception&) {
    Note("caught on main thread");
  }
  palvetta::AddExceptHandler(&NoteHidden, palvetta::stDontSync, palvetta::epNotHandledYet, true);
  palvetta::AddExceptHandler(&ReportSomeHidden, palvetta::stDontSync, palvetta::epNotHandledYet, true);
  try {
    HiddenChildThrowQuietly();
  } catch (const std::exception&) {
    Note("caught on main thread");
  }
  HANDLE worker = Start(&CatchingWorker);
  WaitTurningMessages(worker);
  CloseHandle(worker);
  palvetta::RemoveHandlers(reinterpret_cast<const void*>(&NoteHidden));
  palvetta::RemoveHandlers(reinterpret_cast<const void*>(&ReportSomeHidden));
  try {
    HiddenChildThrowQuietly();
  } catch (const std::exception&) {
    Note("caught on main thread");
  }
  return 0;
}

// Whether this process shows the reporter's exception box (other tests' programs may show
// theirs on the same display).
bool OwnBoxShown() {
  bool shown = false;
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[64] = {};
        if (process != GetCurrentProcessId() || !GetClassNameW(window, className, 64) ||
            lstrcmpW(className, L"StackwardWndClass") != 0) {
          return TRUE;
        }
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// Watches for the reporter's exception box from a thread of its own: when it shows and
// when it is gone again.
DWORD WINAPI BoxWatcher(void*) {
  bool seen = false;
  const ULONGLONG end = GetTickCount64() + 15000;
  while (GetTickCount64() < end) {
    const bool shown = OwnBoxShown();
    if (shown && !seen) Note("freeze shown at " + std::to_string(Now()));
    if (!shown && seen) {
      Note("box closed at " + std::to_string(Now()));
      return 0;
    }
    seen = seen || shown;
    Sleep(20);
  }
  return 0;
}

// The freeze's real box closes itself once the main thread takes messages again.
int FreezeAnswerCase() {
  CloseHandle(CreateThread(nullptr, 0, &BoxWatcher, nullptr, 0, nullptr));
  Sleep(3500);
  Note("main thread awake at " + std::to_string(Now()));
  TurnMessagesFor(2000);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  gStart = GetTickCount64();
  if (argc < 3) return 3;
  gFolder = argv[1];
  const std::wstring which = argv[2];
  const auto settings = palvetta::MainModuleSettings(0);
  if (!settings) return 4;
  settings->SetBugReportFile(std::u16string(reinterpret_cast<const char16_t*>((gFolder + L"\\bugreport.txt").c_str())));
  settings->SetGeneralShowSetting(which == L"freeze-answer" ? palvetta::ssFullBox : palvetta::ssNothing);
  settings->SetAutoClipboard(false);
  // "pause-off": the same case with the shipped PauseThreads (off).
  if (which == L"pause") settings->SetSuspendThreads(true);
  if (which == L"auto-close") settings->SetAutoClose(1);
  if (which == L"freeze-twice" || which == L"freeze-answer") {
    // Read by the reporter's start-up.
    settings->SetPropBool("CheckFreeze", true);
    settings->SetPropDw("FreezeTimeout", 2000);
  }
  palvetta::TCrashReporterScope reporter;
  if (which == L"handlers") return HandlersCase();
  if (which == L"hidden") return HiddenCase();
  if (which == L"actions") return ActionsCase();
  if (which == L"pause" || which == L"pause-off") return PauseCase();
  if (which == L"freeze-twice") return FreezeTwiceCase();
  if (which == L"freeze-answer") return FreezeAnswerCase();
  if (which == L"complete-phase") return CompletePhaseCase();
  if (which == L"auto-close") return AutoCloseCase();
  return 3;
}
