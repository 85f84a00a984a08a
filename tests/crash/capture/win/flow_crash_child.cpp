// A program that crashes as its command line says, with the whole reporter running and
// the shipped settings, except that nothing is shown and the report goes where the test
// wants it: flow_crash_child <report file> <fault> [restart]. It exits 0 when the reporter
// lets it go on, notes its process id in "<report file>.pid" and its module's base address
// (hexadecimal) in "<report file>.base", so that a test can place the report's addresses in
// the module. The fault "boxed-worker-av" shows the exception box of the shipped settings
// and notes where its buttons are on the screen in "<report file>.buttons", for a test
// that clicks them; "send-assistant" also notes the controls of each assistant page (of
// any of the box's assistants) and the report a send goes on with. "auto-send" shows
// nothing, sends the report automatically and closes. Arguments after the fault:
// "mail=RECIPIENTS" sets the mail's recipients; "save-print" adds the box's save and
// print buttons and notes the controls of each system dialog; "upload=ADDRESS" sends the
// report to the web script there (a server of the test) before the mail program, each
// step of its requests with the time-out of "http-timeout=MS".
//
// Each fault that a test finds in the report happens in a function of its own, so that
// the report can be checked to point at the fault, not at whoever caught it.

#include <windows.h>

#include <assert.h>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "base/utf.h"

#include "crash/capture/win/crash_reporter.h"
#include "crash/capture/win/exception_request.h"
#include "crash/capture/win/exception_thread.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/capture/win/restart_close.h"
#include "crash/delivery/win/win_http.h"
#include "crash/process/exception_times.h"
#include "crash/process/os_exceptions.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "gui/win/escaped_exceptions.h"
#include "gui/win/ui_thread_queue.h"
#include "gui/win/window.h"
#include "support/process_window.h"

// The class the shipped settings' first filter names: no bug report for it.
class EDBEditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace {

std::wstring gReportFile;

bool ReportExists() { return GetFileAttributesW(gReportFile.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Writes "<report file><suffix>".
bool WriteNote(const std::wstring& suffix, const std::string& bytes) {
  HANDLE file = CreateFileW((gReportFile + suffix).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
  CloseHandle(file);
  return complete;
}

volatile int* gUnmapped = reinterpret_cast<int*>(16);

__attribute__((noinline)) void WriteThroughUnmappedPointer() { *gUnmapped = 1; }

volatile bool gDeeper = true;

__attribute__((noinline)) int RecurseWithoutEnd(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (!gDeeper) return frame[0];
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

__attribute__((noinline)) void ThrowOnWorker() { throw std::runtime_error("thrown on a worker"); }
__attribute__((noinline)) void ThrowOnMainThread() { throw std::runtime_error("thrown on the main thread"); }
__attribute__((noinline)) void ThrowInWindowProcedure() { throw std::runtime_error("thrown in a window procedure"); }
__attribute__((noinline)) void ThrowInQueuedCall() { throw std::runtime_error("thrown in a queued call"); }
__attribute__((noinline)) void ThrowToBeCaught() { throw std::runtime_error("caught at once"); }

// Calls a throwing function inside a noexcept one: the run time calls std::terminate.
__attribute__((noinline)) void BreakNoexceptPromise() noexcept { ThrowOnWorker(); }

constexpr DWORD kUnknownCode = 0xE0F10A57;

__attribute__((noinline)) void RaiseUnknownCode() { RaiseException(kUnknownCode, 0, 0, nullptr); }

// The debugger's naming exception for the calling thread, as a 64-bit program raises it:
// type, the name's address, thread id -1 (the caller) with flags 0.
void NameThisThread(const char* utf8Name) {
  const ULONG_PTR parameters[3] = {0x1000, reinterpret_cast<ULONG_PTR>(utf8Name), 0xFFFFFFFF};
  RaiseException(palvetta::kThreadNamingCode, 0, 3, parameters);
}

// The function that starts the recursion: its frame lies at the far end of the overflowed
// stack, which the report keeps as well as the recursing frames at the fault.
__attribute__((noinline)) int StartEndlessRecursion() { return RecurseWithoutEnd(0) + 1; }

DWORD WINAPI OverflowingWorker(void*) { return static_cast<DWORD>(StartEndlessRecursion()); }

DWORD WINAPI FaultingWorker(void*) {
  WriteThroughUnmappedPointer();
  return 0;
}

DWORD WINAPI ThrowingWorker(void*) {
  ThrowOnWorker();
  return 0;
}

DWORD WINAPI NoexceptBreakingWorker(void*) {
  BreakNoexceptPromise();
  return 0;
}

DWORD WINAPI RaisingWorker(void*) {
  RaiseUnknownCode();
  return 0;
}

// Set when naming the thread went on at once and left no report.
volatile bool gNamedQuietly = false;

DWORD WINAPI NamingWorker(void*) {
  NameThisThread("flow worker \xC3\xA4");  // UTF-8
  gNamedQuietly = !ReportExists();
  WriteThroughUnmappedPointer();
  return 0;
}

// Returns once the window's thread has shown it and come back to its messages, and a
// moment more for painting: a click that comes earlier may reach the window beneath.
void AwaitReady(HWND window, DWORD paintMs) {
  palvetta::WindowAnswers(window);
  Sleep(paintMs);
}

// A visible top-level window of this process with the class. Other programs on the shared
// desktop may show windows of the same class at the same time.
HWND OwnTopWindow(const wchar_t* className) {
  return palvetta::VisibleWindowOfClass(GetCurrentProcessId(), className);
}

// One line per button of the exception box: caption, then left, top, right and bottom on
// the screen, separated by tabs.
std::string BoxButtonLines(HWND box) {
  std::string lines;
  for (HWND button = FindWindowExW(box, nullptr, L"Button", nullptr); button;
       button = FindWindowExW(box, button, L"Button", nullptr)) {
    char caption[128] = {};
    GetWindowTextA(button, caption, sizeof caption);
    RECT at{};
    GetWindowRect(button, &at);
    lines += std::string(caption) + "\t" + std::to_string(at.left) + "\t" + std::to_string(at.top) + "\t" +
             std::to_string(at.right) + "\t" + std::to_string(at.bottom) + "\n";
  }
  return lines;
}

// Once the exception box shows, its buttons' lines.
DWORD WINAPI NoteBoxButtons(void*) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    const HWND box = OwnTopWindow(L"StackwardWndClass");
    if (!box) {
      Sleep(20);
      continue;
    }
    AwaitReady(box, 300);
    WriteNote(L".buttons", BoxButtonLines(box));
    return 0;
  }
  return 1;
}

// A line of a note: the control's id, text, and left, top, right and bottom on the screen.
std::string ControlLine(HWND control) {
  char text[256] = {};
  GetWindowTextA(control, text, sizeof text);
  RECT at{};
  GetWindowRect(control, &at);
  return std::to_string(GetDlgCtrlID(control)) + "\t" + text + "\t" + std::to_string(at.left) + "\t" +
         std::to_string(at.top) + "\t" + std::to_string(at.right) + "\t" + std::to_string(at.bottom) + "\n";
}

BOOL CALLBACK NoteControl(HWND control, LPARAM lines) {
  if (IsWindowVisible(control)) *reinterpret_cast<std::string*>(lines) += ControlLine(control);
  return TRUE;
}

// Each system dialog of the process (save, print, a message box), once it shows:
// "<report file>.dialog<N>", one line per visible control, its own and those of its inner
// dialogs, as in the pages' notes.
DWORD WINAPI NoteSystemDialogs(void*) {
  int number = 0;
  HWND noted = nullptr;
  for (int attempt = 0; attempt < 6000; ++attempt) {
    const HWND dialog = OwnTopWindow(L"#32770");
    if (!dialog || dialog == noted) {
      Sleep(100);
      continue;
    }
    AwaitReady(dialog, 500);  // laid out, filled and painted
    std::string lines;
    EnumChildWindows(dialog, &NoteControl, reinterpret_cast<LPARAM>(&lines));
    ++number;
    WriteNote(L".dialog" + std::to_wstring(number), lines);
    noted = dialog;
    while (IsWindow(noted) && IsWindowVisible(noted)) Sleep(20);
  }
  return 0;
}

// The id of the page's control that holds the keyboard focus (the focus may sit in a
// window inside it), 0 when none of its controls does.
int FocusedControl(HWND page) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(page, nullptr), &info)) return 0;
  for (HWND window = info.hwndFocus; window; window = GetParent(window)) {
    if (GetParent(window) == page) return GetDlgCtrlID(window);
  }
  return 0;
}

// Each page of an assistant, once it shows: "<report file>.page<N>", one line per control:
// its id, text, and left, top, right and bottom on the screen, separated by tabs. While the
// page shows, "<report file>.focus" holds "<N> <id of the focused control>" and a line end:
// keys typed before the page took a click on a field would go to the field that had the
// focus, so the tests wait for it as a user waits for the caret.
DWORD WINAPI NoteAssistantPages(void*) {
  int page = 0;
  for (int attempt = 0; attempt < 30000; ++attempt) {
    const HWND window = OwnTopWindow(L"swWzAssistantWnd");
    if (!window) {
      Sleep(20);
      continue;
    }
    AwaitReady(window, 300);
    std::string lines;
    for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
      lines += ControlLine(control);
    }
    ++page;
    WriteNote(L".page" + std::to_wstring(page), lines);
    int noted = -1;
    while (IsWindow(window)) {
      const int focused = FocusedControl(window);
      if (focused != noted && WriteNote(L".focus", std::to_string(page) + " " + std::to_string(focused) + "\n")) {
        noted = focused;
      }
      Sleep(20);
    }
  }
  return 0;
}

// When a send goes on after its assistant: the report as it is then, and the mail's
// sender, in "<report file>.sent" (UTF-8).
void NoteSentReport(palvetta::TExceptAction action, const std::shared_ptr<palvetta::TISWException>& exception,
                    bool&) {
  if (action != palvetta::eaSendBugReport3) return;
  const std::string text = palvetta::Utf16ToUtf8(u"MailFrom: " + exception->GetMailFrom() + u"\r\n" +
                                                 exception->GetBugReport(false, 0));
  WriteNote(L".sent", text);
}

// 0 when the worker ended with its exception's code.
int RunFaultingWorker(LPTHREAD_START_ROUTINE work = &FaultingWorker, DWORD expectedCode = EXCEPTION_ACCESS_VIOLATION) {
  HANDLE worker = CreateThread(nullptr, 0, work, nullptr, 0, nullptr);
  WaitForSingleObject(worker, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(worker, &code);
  CloseHandle(worker);
  return code == expectedCode ? 0 : 5;
}

std::u16string Utf16(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

// The value of the first argument "name=value" after the fault; empty when none.
std::u16string OptionValue(int argc, wchar_t** argv, const std::wstring& name) {
  const std::wstring prefix = name + L"=";
  for (int i = 3; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument.rfind(prefix, 0) == 0) return Utf16(argv[i] + prefix.size());
  }
  return {};
}

bool HasOption(int argc, wchar_t** argv, const std::wstring& name) {
  for (int i = 3; i < argc; ++i) {
    if (argv[i] == name) return true;
  }
  return false;
}

void NoteModuleBase() {
  char text[32];
  const int length =
      std::snprintf(text, sizeof text, "%llx",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr))));
  WriteNote(L".base", std::string(text, static_cast<size_t>(length)));
}

// A window of the program's toolkit: a message throws, another answers.
constexpr UINT kThrowMessage = WM_APP + 1;
constexpr UINT kAnswerMessage = WM_APP + 2;
constexpr LRESULT kAnswer = 42;

class TThrowingWindow : public palvetta::TWindow {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kThrowMessage) ThrowInWindowProcedure();
    if (message == kAnswerMessage) return kAnswer;
    return TWindow::HandleMessage(message, wParam, lParam);
  }
};

int ThrowInWindow() {
  TThrowingWindow window;
  palvetta::TWindowArgs args;
  args.Owner = HWND_MESSAGE;  // a message-only window: no display needed
  args.Style = 0;
  window.Create(args);
  // The procedure's guard answers 0 for the message whose exception it handed over, and
  // the window goes on answering.
  if (SendMessageW(window.Handle(), kThrowMessage, 0, 0) != 0) return 7;
  return SendMessageW(window.Handle(), kAnswerMessage, 0, 0) == kAnswer ? 0 : 8;
}

// A window that holds the mouse capture when its message throws; it notes whether it was
// told to cancel the capture (WM_CANCELMODE) before the report was written.
bool gCancelledBeforeReport = false;

class TCapturingWindow : public palvetta::TWindow {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CANCELMODE) gCancelledBeforeReport = !ReportExists();
    if (message == kThrowMessage) ThrowInWindowProcedure();
    return TWindow::HandleMessage(message, wParam, lParam);
  }
};

int ThrowWhileCapturing() {
  TCapturingWindow window;
  palvetta::TWindowArgs args;
  args.Style = WS_POPUP;
  window.Create(args);
  SetCapture(window.Handle());
  if (GetCapture() != window.Handle()) return 7;
  SendMessageW(window.Handle(), kThrowMessage, 0, 0);
  if (!ReportExists()) return 8;
  return gCancelledBeforeReport && GetCapture() == nullptr ? 0 : 9;
}

int ThrowInQueue() {
  palvetta::TUiThreadQueue queue;
  bool done = false;
  queue.Poster().Post([] { ThrowInQueuedCall(); });
  // Queued calls run in order: this one runs only when the message loop went on.
  queue.Poster().Post([&done] { done = true; });
  MSG message;
  while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return done ? 0 : 7;
}

int CatchAThrow() {
  try {
    ThrowToBeCaught();
  } catch (const std::runtime_error&) {
    return 0;
  }
  return 7;
}

// The run times' own ends, each in a function of its own; none raises an exception.
__attribute__((noinline)) void CallAbort() { abort(); }
__attribute__((noinline)) void CallStdAbort() { std::abort(); }
// What a failed assert() calls (without NDEBUG): the run time aborts from inside itself.
__attribute__((noinline)) void FailAssertion() { _wassert(L"false", L"" __FILE__, __LINE__); }

// Loaded before the reporter starts, as a library built with the universal C run time
// would bring it: unlike Wine's msvcrt.dll it calls an invalid-parameter handler.
const HMODULE gUniversalRunTime = LoadLibraryW(L"ucrtbase.dll");

__attribute__((noinline)) void PassInvalidParameter() {
  using TStrcpyS = int(__cdecl*)(char*, size_t, const char*);
  const auto strcpyS = reinterpret_cast<TStrcpyS>(
      reinterpret_cast<void*>(GetProcAddress(gUniversalRunTime, "strcpy_s")));
  if (strcpyS) strcpyS(nullptr, 1, "x");
}

class TPureVirtualCaller {
 public:
  TPureVirtualCaller();
  virtual ~TPureVirtualCaller() = default;
  virtual void Pure() = 0;
};
// Called while the base is being constructed, when its table still holds the pure slot.
__attribute__((noinline)) void CallPureVirtual(TPureVirtualCaller* object) { object->Pure(); }
TPureVirtualCaller::TPureVirtualCaller() { CallPureVirtual(this); }
class TPureVirtualImplementer : public TPureVirtualCaller {
 public:
  void Pure() override {}
};

DWORD WINAPI StdAbortingWorker(void*) {
  CallStdAbort();
  return 0;
}

// ---- The reporter's own windows and the paths around them --------------------------
// "own-window-fault" OPTION: the box of the shipped settings shows for a worker's fault,
// and a thread of the program makes a window of the reporter fault for real by sending it
// a message whose pointer points nowhere: the box itself ("box"), its report tabs
// ("tabs", with the report shown), or the send assistant's first page ("page", opened
// through the box's Send button); then it cancels what is open and closes the box.

HWND AwaitOwnTopWindow(const wchar_t* className) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    if (const HWND window = OwnTopWindow(className)) {
      AwaitReady(window, 300);
      return window;
    }
    Sleep(20);
  }
  return nullptr;
}

// A message whose pointer parameter points at unmapped memory, sent as any other thread
// of the program could send it; answered (with 0) once the window's guard ended it.
void SendWithBadPointer(HWND window, UINT message) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, message, 0, reinterpret_cast<LPARAM>(gUnmapped), SMTO_BLOCK, 60000, &answer);
}

std::wstring gOwnWindow;

DWORD WINAPI FaultReporterWindow(void*) {
  const HWND box = AwaitOwnTopWindow(L"StackwardWndClass");
  if (!box) return 1;
  if (gOwnWindow == L"box") SendWithBadPointer(box, WM_GETMINMAXINFO);
  if (gOwnWindow == L"tabs") {
    if (const HWND tabs = FindWindowExW(box, nullptr, L"SysTabControl32", nullptr)) SendWithBadPointer(tabs, WM_DRAWITEM);
  }
  if (gOwnWindow == L"page") {
    constexpr int kSendButtonId = 100;  // the box's buttons are numbered from 100, Send first
    PostMessageW(GetDlgItem(box, kSendButtonId), BM_CLICK, 0, 0);
    if (const HWND page = AwaitOwnTopWindow(L"swWzAssistantWnd")) {
      SendWithBadPointer(page, WM_DRAWITEM);
      PostMessageW(page, WM_CLOSE, 0, 0);  // cancelled
      while (IsWindow(page)) Sleep(20);
    }
  }
  // The box still answers: it closes as the user closes it.
  PostMessageW(box, WM_CLOSE, 0, 0);
  return 0;
}

int OwnWindowFault(const std::wstring& which) {
  gOwnWindow = which;
  if (which == L"tabs") palvetta::MainModuleSettings(0)->SetAutoShowBugReport(true);
  CloseHandle(CreateThread(nullptr, 0, &FaultReporterWindow, nullptr, 0, nullptr));
  return RunFaultingWorker();
}

// "restart" notes in "<report file>.times", once restarted, the newest exception time
// its predecessor handed over and the time now, in seconds, separated by a blank.
void NoteHandedOverTimes() {
  WriteNote(L".times", std::to_string(palvetta::ProcessExceptionTimes()[0]) + " " +
                           std::to_string(palvetta::SecondsNow()));
}

// "window-av": an access violation inside a window procedure of the program's toolkit on
// the main thread, as the user's click would cause it.
__attribute__((noinline)) void FaultInWindowProcedure() { *gUnmapped = 1; }

class TFaultingWindow : public palvetta::TWindow {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kThrowMessage) FaultInWindowProcedure();
    return TWindow::HandleMessage(message, wParam, lParam);
  }
};

int FaultInWindow() {
  TFaultingWindow window;
  palvetta::TWindowArgs args;
  args.Owner = HWND_MESSAGE;
  args.Style = 0;
  window.Create(args);
  SendMessageW(window.Handle(), kThrowMessage, 0, 0);
  return 6;  // the reporter closes the program before
}

// "disabled": the reporter with Enabled off sets up only the thread names: the main
// thread is named, but no hook is in place (no exception thread, the unhandled-exception
// filter as it was, threads started without a creator noted), and the program runs on.
// Exits 0 when all holds, else the number of the first check that failed (10 on).
DWORD WINAPI IdleThread(void*) { return 0; }

int RunDisabled() {
  const auto settings = palvetta::MainModuleSettings(0);
  if (!settings) return 4;
  settings->SetBugReportFile(Utf16(gReportFile.c_str()));
  settings->SetPropBool("Enabled", false);
  const LPTOP_LEVEL_EXCEPTION_FILTER filterBefore = SetUnhandledExceptionFilter(nullptr);
  SetUnhandledExceptionFilter(filterBefore);
  palvetta::TCrashReporterScope reporter;
  if (palvetta::RegisteredThreadName(GetCurrentThreadId()) != u"main thread") return 10;
  if (palvetta::ExceptionThreadId() != 0) return 11;
  const LPTOP_LEVEL_EXCEPTION_FILTER filterAfter = SetUnhandledExceptionFilter(filterBefore);
  if (filterAfter != filterBefore) return 12;
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, &IdleThread, nullptr, CREATE_SUSPENDED, &threadId);
  const palvetta::TThreadCaption caption = palvetta::ThreadCaption(threadId, true);
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (caption.CreatorAddress || caption.CreatorThreadId) return 13;
  if (CatchAThrow() != 0) return 14;
  return ReportExists() ? 15 : 0;
}

// ---- End of the reporter's own windows -----------------------------------------------

// ---- The ways out while the box shows and a second fault waits -----------------------
// "exit-while-boxed WAY": a main window with its message loop on the main thread, as the
// program has, and a worker's fault (a write to address $10) that shows the box of the
// shipped settings. Three seconds after the box shows, a second worker faults (a write to
// address $20): its request waits behind the box. Each worker notes, just before its
// fault, the local time as the report writes it and how long the program has run in
// milliseconds, separated by a tab, in "<report file>.fault1" or ".fault2". Two seconds
// after the second fault, the places on the screen of the main window, of the box's
// caption and of the box's buttons are noted in "<report file>.main" (a line each: "main",
// "box-caption" or the button's caption, left, top, right, bottom, separated by tabs), and
// the program ends by WAY:
// "main-window": the test closes the main window as a user does, and the program returns
// from its entry; "exit-process": the main thread calls ExitProcess(0); "end-session": a
// thread tells every top-level window of the program that the session ends, as Windows
// does, then the program is ended as Windows ends it (TerminateProcess, exit code 0);
// "restart", "close", "continue": the test clicks the box's button. After Continue the
// second fault's box shows: its buttons are noted in "<report file>.second".

constexpr UINT kExitProcessMessage = WM_APP + 3;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kExitProcessMessage) ExitProcess(0);
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

BOOL CALLBACK TellSessionEnds(HWND window, LPARAM message) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  const WPARAM ending = message == WM_ENDSESSION ? TRUE : 0;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, static_cast<UINT>(message), ending, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer);
  return TRUE;
}

HWND gMainWindow = nullptr;
std::wstring gWayOut;

std::string PlaceLine(const char* key, const RECT& at) {
  return std::string(key) + "\t" + std::to_string(at.left) + "\t" + std::to_string(at.top) + "\t" +
         std::to_string(at.right) + "\t" + std::to_string(at.bottom) + "\n";
}

// "<local time as the report writes it>\t<milliseconds since the program started>"
void NoteFaultTime(const wchar_t* suffix) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d, %02d:%02d:%02d, %dms\t%lld", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                static_cast<long long>(palvetta::PerformanceMsNow() - palvetta::ProgramStartMs()));
  WriteNote(suffix, text);
}

volatile int* gSecondUnmapped = reinterpret_cast<int*>(0x20);

__attribute__((noinline)) void WriteThroughSecondPointer() { *gSecondUnmapped = 1; }

DWORD WINAPI FirstTimedFault(void*) {
  NoteFaultTime(L".fault1");
  WriteThroughUnmappedPointer();
  return 0;
}

// Set by the second worker just before its fault.
HANDLE gSecondFaultComes = CreateEventW(nullptr, TRUE, FALSE, nullptr);

DWORD WINAPI SecondTimedFault(void*) {
  NoteFaultTime(L".fault2");
  SetEvent(gSecondFaultComes);
  WriteThroughSecondPointer();
  return 0;
}

DWORD WINAPI EndWhileBoxed(void*) {
  const HWND box = AwaitOwnTopWindow(L"StackwardWndClass");
  if (!box) return 1;
  Sleep(3000);
  CloseHandle(CreateThread(nullptr, 0, &SecondTimedFault, nullptr, 0, nullptr));
  // Its request is handed over within moments of the fault; the way out comes later by a
  // time that the report's date would show.
  WaitForSingleObject(gSecondFaultComes, INFINITE);
  Sleep(2000);
  RECT main{};
  GetWindowRect(gMainWindow, &main);
  RECT caption{};
  GetWindowRect(box, &caption);
  POINT clientTop{0, 0};
  ClientToScreen(box, &clientTop);
  caption.bottom = clientTop.y;
  WriteNote(L".main", PlaceLine("main", main) + PlaceLine("box-caption", caption) + BoxButtonLines(box));
  if (gWayOut == L"exit-process") PostMessageW(gMainWindow, kExitProcessMessage, 0, 0);
  if (gWayOut == L"end-session") {
    EnumWindows(&TellSessionEnds, WM_QUERYENDSESSION);
    EnumWindows(&TellSessionEnds, WM_ENDSESSION);
    TerminateProcess(GetCurrentProcess(), 0);
  }
  if (gWayOut == L"continue") {
    while (IsWindow(box)) Sleep(20);
    if (const HWND second = AwaitOwnTopWindow(L"StackwardWndClass")) WriteNote(L".second", BoxButtonLines(second));
  }
  return 0;
}

int ExitWhileBoxed(const std::wstring& way) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &MainWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"FlowMainWindow";
  if (!RegisterClassW(&windowClass)) return 7;
  gMainWindow = CreateWindowExW(0, L"FlowMainWindow", L"flow main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                360, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!gMainWindow) return 8;
  gWayOut = way;
  CloseHandle(CreateThread(nullptr, 0, &EndWhileBoxed, nullptr, 0, nullptr));
  CloseHandle(CreateThread(nullptr, 0, &FirstTimedFault, nullptr, 0, nullptr));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 2 && std::wstring(argv[2]) == L"disabled") {
    gReportFile = argv[1];
    return RunDisabled();
  }
  palvetta::TCrashReporterScope reporter;
  // As the program does: exceptions escaping a window procedure or a queued call go to
  // the reporter, and the program goes on.
  palvetta::SetEscapedExceptionHandler([]() noexcept { palvetta::ReportEscapedException(true); });
  if (argc < 3) return 3;
  gReportFile = argv[1];
  // A test that gives up on the child ends it by this id.
  WriteNote(L".pid", std::to_string(GetCurrentProcessId()));
  const std::wstring fault = argv[2];
  const bool restart = argc > 3 && std::wstring(argv[3]) == L"restart";
  // A restarted instance finds the report of its predecessor, notes its command line and
  // current folder beside it and ends.
  if (restart && ReportExists()) {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring note = std::wstring(GetCommandLineW()) + L"\n" + folder;
    HANDLE file =
        CreateFileW((gReportFile + L".restarted").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, note.data(), static_cast<DWORD>(note.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    NoteHandedOverTimes();
    return 0;
  }
  const auto settings = palvetta::MainModuleSettings(0);
  if (!settings) return 4;
  settings->SetBugReportFile(Utf16(argv[1]));
  settings->SetAutoClipboard(false);
  if (const std::u16string recipients = OptionValue(argc, argv, L"mail"); !recipients.empty()) {
    settings->SetMailAddr(recipients);
  }
  if (const std::u16string upload = OptionValue(argc, argv, L"upload"); !upload.empty()) {
    // Nothing but the test's server may be asked, no proxy either.
    palvetta::SetHttpProxyDiscovery(false);
    settings->SetUploadToCustomScript(true);
    settings->SetHttpServer(palvetta::Utf16ToUtf8(upload));
    if (const std::u16string timeout = OptionValue(argc, argv, L"http-timeout"); !timeout.empty()) {
      palvetta::SetHttpTimeout(std::stoi(palvetta::Utf16ToUtf8(timeout)));
    }
  }
  if (HasOption(argc, argv, L"save-print")) {
    settings->SetSaveBtnVisible(true);
    settings->SetPrintBtnVisible(true);
  }
  if (fault == L"boxed-worker-av") {
    CloseHandle(CreateThread(nullptr, 0, &NoteBoxButtons, nullptr, 0, nullptr));
    return RunFaultingWorker();
  }
  if (fault == L"own-window-fault" && argc > 3) return OwnWindowFault(argv[3]);
  if (fault == L"exit-while-boxed" && argc > 3) return ExitWhileBoxed(argv[3]);
  if (fault == L"send-assistant") {
    palvetta::AddActionHandler(&NoteSentReport, palvetta::stDontSync);
    CloseHandle(CreateThread(nullptr, 0, &NoteBoxButtons, nullptr, 0, nullptr));
    CloseHandle(CreateThread(nullptr, 0, &NoteAssistantPages, nullptr, 0, nullptr));
    if (HasOption(argc, argv, L"save-print")) {
      CloseHandle(CreateThread(nullptr, 0, &NoteSystemDialogs, nullptr, 0, nullptr));
    }
    return RunFaultingWorker();
  }
  settings->SetGeneralShowSetting(palvetta::ssNothing);
  settings->SetFilter1ShowSetting(palvetta::ssNothing);
  settings->SetAutoRestart(restart ? 1 : 0);
  NoteModuleBase();
  if (fault == L"worker-av") return RunFaultingWorker();
  if (fault == L"auto-send") {
    settings->SetAutoSend(true);
    settings->SetAutoClose(1);
    return RunFaultingWorker();
  }
  if (fault == L"worker-overflow") return RunFaultingWorker(&OverflowingWorker, EXCEPTION_STACK_OVERFLOW);
  if (fault == L"main-overflow") return StartEndlessRecursion();
  if (fault == L"worker-throw") return RunFaultingWorker(&ThrowingWorker, palvetta::kGccCxxExceptionCode);
  if (fault == L"main-throw") {
    ThrowOnMainThread();
    return 6;
  }
  if (fault == L"main-last-catch") {
    // What escapes the program's run reaches its entry's last catch, which hands it over.
    try {
      ThrowOnMainThread();
    } catch (const std::exception&) {
      palvetta::ReportEscapedException(false);
    }
    return 6;
  }
  if (fault == L"window-throw") return ThrowInWindow();
  if (fault == L"captured-window-throw") return ThrowWhileCapturing();
  if (fault == L"queued-throw") return ThrowInQueue();
  if (fault == L"caught-throw") return CatchAThrow();
  if (fault == L"noexcept-violation") {
    RunFaultingWorker(&NoexceptBreakingWorker);
    return 6;
  }
  if (fault == L"unknown-code") return RunFaultingWorker(&RaisingWorker, kUnknownCode);
  if (fault == L"named-worker-av") {
    const int result = RunFaultingWorker(&NamingWorker);
    return result != 0 ? result : gNamedQuietly ? 0 : 7;
  }
  if (fault == L"filtered") {
    try {
      throw EDBEditError("edit error");
    } catch (...) {
      palvetta::ReportEscapedException(true);
    }
    return 0;
  }
  if (fault == L"two-workers") {
    // Both fault at once; the second is processed after the first and counted as its
    // repeat.
    HANDLE workers[2];
    for (HANDLE& worker : workers) worker = CreateThread(nullptr, 0, &FaultingWorker, nullptr, CREATE_SUSPENDED, nullptr);
    for (HANDLE worker : workers) ResumeThread(worker);
    WaitForMultipleObjects(2, workers, TRUE, INFINITE);
    int failures = 0;
    for (HANDLE worker : workers) {
      DWORD code = 0;
      GetExitCodeThread(worker, &code);
      if (code != EXCEPTION_ACCESS_VIOLATION) ++failures;
      CloseHandle(worker);
    }
    return failures == 0 ? 0 : 5;
  }
  if (fault == L"faulting-presenter") {
    // The presenter's own fault ends its step; the report is still saved.
    palvetta::TExceptionActions actions;
    actions.Show = [](const std::shared_ptr<palvetta::TISWException>&) { WriteThroughUnmappedPointer(); };
    palvetta::SetExceptionActions(actions);
    return RunFaultingWorker();
  }
  if (fault == L"screenshot") {
    // The presenter notes the size of the screenshot it finds.
    palvetta::TExceptionActions actions;
    actions.Show = [](const std::shared_ptr<palvetta::TISWException>& exception) {
      const auto shot = exception->GetScreenShot();
      const std::string size =
          shot ? std::to_string(shot->GetWidth()) + "x" + std::to_string(shot->GetHeight()) : std::string("none");
      WriteNote(L".shot", size);
    };
    palvetta::SetExceptionActions(actions);
    return RunFaultingWorker();
  }
  if (fault == L"exception-thread-gone") {
    // The pipe still takes the request, but nobody reads it: the worker processes its own.
    // The thread is ended by the request that ends it at shut-down, not by
    // TerminateThread: a thread killed at an arbitrary moment (still starting, say) can
    // leave the system's own locks held, and under Wine the next CreateThread then hung.
    palvetta::TExceptionRequest stop{};
    if (!palvetta::SendExceptionRequest(stop)) return 7;
    WaitForSingleObject(palvetta::ExceptionThreadHandle(), INFINITE);
    return RunFaultingWorker();
  }
  if (fault == L"pipe-closed") {
    // The exception thread's pipe takes no request: the worker processes its own.
    palvetta::CloseExceptionPipeWriter();
    return RunFaultingWorker();
  }
  if (fault == L"quit-while-waiting") {
    // A quit already queued when the main thread starts to wait for its exception.
    PostQuitMessage(7);
    try {
      throw std::runtime_error("escaped from a window procedure");
    } catch (...) {
      palvetta::ReportEscapedException(true);
    }
    // The report is there: the quit did not end the wait early; and it is still queued.
    if (!ReportExists()) return 7;
    MSG message;
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return 8;
    return message.wParam == 7 ? 0 : 9;
  }
  if (fault == L"restart-impossible") {
    palvetta::RestartProcess(L"\"Z:\\no such folder\\no such program.exe\"", true);
  }
  if (fault == L"main-av") {
    WriteThroughUnmappedPointer();
    return 6;
  }
  // The run times' own ends: each closes the program after its report.
  if (fault == L"abort") CallAbort();
  if (fault == L"failed-assert") FailAssertion();
  if (fault == L"worker-std-abort") RunFaultingWorker(&StdAbortingWorker);
  if (fault == L"invalid-parameter") PassInvalidParameter();
  if (fault == L"pure-virtual") TPureVirtualImplementer();
  if (fault == L"abort" || fault == L"failed-assert" || fault == L"worker-std-abort" || fault == L"invalid-parameter" ||
      fault == L"pure-virtual") {
    return 6;
  }
  if (fault == L"window-av") return FaultInWindow();
  return 3;
}
