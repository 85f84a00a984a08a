// The exception object's state: its own settings over the module's, class and message,
// the switches, change batching and callbacks, and the bounded wait for the report.
#include "crash/report/win/sw_exception.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "crash/process/os_exceptions.h"
#include "crash/process/win/thread_names.h"
#include "crash/settings/win/module_settings.h"

namespace palvetta {
namespace {

// The module's settings, with one key whose reading can be made to wait (off the test's
// own thread) or to fault: a stand-in for a completion step that hangs or crashes.
class TTrapSettings final : public TISWSettings {
 public:
  // FTrapKey keeps only a view of the text passed in, so that text must outlive the object; the
  // tests pass literals.
  TTrapSettings(std::string_view trapKey, bool fault) : TISWSettings(0, true), FTrapKey(trapKey), FFault(fault) {}
  // Closes the release event that was created with the object.
  ~TTrapSettings() override { CloseHandle(FRelease); }

  // Every key lookup passes here. A lookup of the trapped key from any thread but the one that
  // built the object first faults, or is marked trapped and waits, and then goes on to the normal
  // lookup. The test's own reads always pass straight through.
  bool FindProp(const TKey& key, bool allowDefault, bool write, TPropertyType createTyp,
                const TPropVisitor& visit) override {
    if (key.Name == FTrapKey && GetCurrentThreadId() != FTestThread) {
      // In the fault case the write raises an access violation, so the flag and the wait below are
      // not reached on that call.
      if (FFault) *FNowhere = 1;
      // Set before waiting, so a test polling FTrapped knows the other thread is held here.
      FTrapped = true;
      // Bounded at 30 s so that a test which never releases cannot hold the thread forever.
      WaitForSingleObject(FRelease, 30000);
    }
    return TISWSettings::FindProp(key, allowDefault, write, createTyp, visit);
  }

  const std::string_view FTrapKey;
  const bool FFault;
  // Written on the reporting thread and read by the test's polling loop, hence atomic.
  std::atomic<bool> FTrapped{false};
  // Manual reset: once set, every later lookup of the key passes without waiting.
  HANDLE FRelease = CreateEventW(nullptr, TRUE, FALSE, nullptr);

 private:
  // The thread that constructs the object counts as the test's thread.
  DWORD FTestThread = GetCurrentThreadId();
  int* volatile FNowhere = nullptr;
};

// A C++ exception on the calling thread; the address is this function's, a code address inside the
// test program.
TExceptionFacts CxxFacts(const std::exception& object) {
  TExceptionFacts facts;
  facts.Object = &object;
  facts.ObjectType = &typeid(object);
  facts.Address = reinterpret_cast<const void*>(&CxxFacts);
  facts.CrashedThreadId = GetCurrentThreadId();
  return facts;
}

// An exception with a context, made from the given settings.
std::shared_ptr<TISWException> CrashWithContext(std::shared_ptr<TISWSettings> module) {
  // Static because the facts keep a pointer to it, which must stay valid as long as the returned
  // exception lives.
  static const std::runtime_error object("x");
  TExceptionFacts facts = CxxFacts(object);
  facts.HasContext = true;
  // The captured registers give the report a context, so the steps that need one, such as the CPU
  // registers and the disassembly, run and read the keys the traps watch.
  RtlCaptureContext(&facts.Context);
  return CreateSWException(facts, std::move(module));
}

TEST(SWException, OwnSettingsOverTheModulesWhichStayAsTheyAre) {
  const auto module = MainModuleSettings(0);
  ASSERT_TRUE(module && module->IsValid());
  const std::runtime_error object("x");
  const auto exception = CreateSWException(CxxFacts(object), module);
  // Whatever the shipped value is, flipping it on the exception must leave the module's copy
  // unchanged.
  const bool shipped = module->GetShowDisAsm();
  EXPECT_EQ(exception->GetShowDisAsm(), shipped);
  exception->SetShowDisAsm(!shipped);
  EXPECT_EQ(exception->GetShowDisAsm(), !shipped);
  EXPECT_EQ(module->GetShowDisAsm(), shipped);
  // Keys the exception did not change follow the module.
  const std::u16string file = module->GetBugReportFile();
  // The module changes after the exception was made, and the exception still sees the change.
  module->SetBugReportFile(u"changed.txt");
  EXPECT_EQ(exception->GetBugReportFile(), u"changed.txt");
  // Restored for the later tests that use the module's settings.
  module->SetBugReportFile(file);
}

TEST(SWException, ClassAndMessage) {
  const auto module = MainModuleSettings(0);
  const std::runtime_error object("the file is gone!");
  const auto cxx = CreateSWException(CxxFacts(object), module);
  EXPECT_EQ(cxx->GetExceptClass(), u"std::runtime_error");
  // The message's final "!" is reported as ".".
  EXPECT_EQ(cxx->GetExceptMessage(), u"the file is gone.");
  cxx->SetExceptMessage(u"replaced");
  EXPECT_EQ(cxx->GetExceptMessage(), u"replaced");

  TExceptionFacts frozen;
  // A frozen exception has no object: its class is fixed, and its message comes from the module's
  // settings.
  frozen.Type = etFrozen;
  const auto freeze = CreateSWException(frozen, module);
  EXPECT_EQ(freeze->GetExceptClass(), u"EFrozen");
  EXPECT_EQ(freeze->GetExceptMessage(), module->GetFrozenMsg());

  // An access violation in this program: the module and the offset in hexadecimal.
  TExceptionFacts violation;
  // The class comes from the OS exception code rather than from a C++ type.
  violation.ObjectType = &OsExceptionClass(kAccessViolationCode);
  violation.HasRecord = true;
  violation.Record.ExceptionCode = kAccessViolationCode;
  violation.Record.ExceptionAddress = reinterpret_cast<void*>(&CxxFacts);
  violation.Record.NumberParameters = 2;
  // The record's parameters in the usual layout of an access violation: the kind of access, then
  // the address, here 0x10.
  violation.Record.ExceptionInformation[0] = 1;
  violation.Record.ExceptionInformation[1] = 0x10;
  const auto av = CreateSWException(violation, module);
  EXPECT_EQ(av->GetExceptClass(), u"EAccessViolation");
  const std::u16string message = av->GetExceptMessage();
  // No format placeholder may be left unreplaced in the message.
  EXPECT_EQ(message.find(u"%x"), std::u16string::npos) << std::string(message.begin(), message.end());
  // The offset is the function's address less the module's base. A function at base + 0x1a30 gives
  // "1a30", which the message must contain in lower-case hexadecimal.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(&CxxFacts) - reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
  char hex[32];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(offset));
  const std::string ascii(message.begin(), message.end());
  EXPECT_NE(ascii.find(hex), std::string::npos) << ascii;
  // The executable's own name is given as the module.
  EXPECT_NE(ascii.find("crash_report_win_tests"), std::string::npos) << ascii;
}

TEST(SWException, ContinuingIsCappedByTheStartAndRunsOnce) {
  const std::runtime_error object("x");
  TExceptionFacts facts = CxxFacts(object);
  // A fatal start: setting CanContinue later cannot raise it.
  facts.CanContinue = false;
  const auto fatal = CreateSWException(facts, MainModuleSettings(0));
  fatal->SetCanContinue(true);
  EXPECT_FALSE(fatal->GetCanContinue());
  // With a start that allows it, the flag can be cleared and set again.
  facts.CanContinue = true;
  const auto exception = CreateSWException(facts, MainModuleSettings(0));
  exception->SetCanContinue(false);
  EXPECT_FALSE(exception->GetCanContinue());
  exception->SetCanContinue(true);
  EXPECT_TRUE(exception->GetCanContinue());

  // Eight threads call 100 times each. Of the 800 calls exactly one may return true, since adding
  // a bool adds 1 or 0.
  std::atomic<int> firsts{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      for (int j = 0; j < 100; ++j) firsts += exception->FirstAutoSave();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(firsts, 1);
  // The complete callback is also granted once only.
  EXPECT_TRUE(exception->FirstCompleteCallback());
  EXPECT_FALSE(exception->FirstCompleteCallback());
}

TEST(SWException, ActionsGoToWhatTheLayersAboveInstalled) {
  const std::runtime_error object("x");
  const auto exception = CreateSWException(CxxFacts(object), MainModuleSettings(0));
  exception->Show();  // nothing installed: nothing happens
  std::vector<std::string> calls;
  TExceptionActions actions;
  actions.Show = [&](const std::shared_ptr<TISWException>& shown) {
    // The action gets the same shared object the test holds.
    EXPECT_EQ(shown, exception);
    calls.push_back("show");
  };
  actions.Restart = [&](const std::shared_ptr<TISWException>&) { calls.push_back("restart"); };
  actions.Close = [&](const std::shared_ptr<TISWException>&) { calls.push_back("close"); };
  SetExceptionActions(actions);
  exception->Show();
  exception->RestartApplication();
  exception->CloseApplication();
  // Clearing the actions makes the last Show do nothing, so only three calls are logged.
  SetExceptionActions({});
  exception->Show();
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "restart", "close"}));
}

// A window standing in for the exception box: it notes the box's messages it gets in log.
class TBoxStandIn {
 public:
  // A message-only window (HWND_MESSAGE) that is never shown but has a handle the exception can
  // send to.
  explicit TBoxStandIn(std::vector<std::string>& log) : FLog(log) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PalvettaTestBoxStandIn";
    RegisterClassW(&windowClass);
    FWindow = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
    // Stores this object so that the static procedure can find its log.
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TBoxStandIn() { DestroyWindow(FWindow); }
  HWND Handle() const { return FWindow; }
  // Takes the messages posted to it.
  void Receive() {
    // Dispatches every message queued for the window, without blocking once none is left.
    MSG message;
    while (PeekMessageW(&message, FWindow, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

 private:
  // Messages during creation arrive before the user data is set, so self is null then and nothing
  // is logged. Only messages from WM_USER up, the box's own, are noted, by number.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TBoxStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message >= WM_USER) self->FLog.push_back("box " + std::to_string(message));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // The log belongs to the caller and must outlive the window.
  std::vector<std::string>& FLog;
  HWND FWindow = nullptr;
};

// The user actions as the table of the next test calls them.
void Send(TISWException& e, HWND parent) { e.SendBugReport(parent); }
// Plain functions, so that the table below can hold them as pointers of one type.
void Save(TISWException& e, HWND parent) { e.SaveBugReport(parent); }
void Print(TISWException& e, HWND parent) { e.PrintBugReport(parent); }
void ShowReport(TISWException& e, HWND parent) { e.ShowBugReport(parent); }
void Continue(TISWException& e, HWND parent) { e.ContinueApplication(parent); }
void Restart(TISWException& e, HWND parent) { e.RestartApplication(parent); }
void Close(TISWException& e, HWND parent) { e.CloseApplication(parent); }
// The settings' decision, which the handlers were told of before.
void RestartAsDecided(TISWException& e, HWND parent) { e.RestartApplication(parent, false); }
// The false second argument skips the handlers, as the last two cases check.
void CloseAsDecided(TISWException& e, HWND parent) { e.CloseApplication(parent, false); }

TEST(SWException, UserActionsAskTheHandlersAndEndTheBox) {
  const std::runtime_error object("x");
  const auto exception = CreateSWException(CxxFacts(object), MainModuleSettings(0));
  std::vector<std::string> calls;
  TBoxStandIn box(calls);
  // No case's operation asks for eaHelp, so with it no handler takes over.
  TExceptAction takenOver = eaHelp;  // the action a handler takes over
  TExceptionActions actions;
  // Returning true tells the exception that a handler has taken the action over.
  actions.RunActionHandlers = [&](TExceptAction action, HWND parent, const std::shared_ptr<TISWException>& asked) {
    EXPECT_EQ(parent, box.Handle());
    EXPECT_EQ(asked, exception);
    calls.push_back("handlers " + std::to_string(action));
    return action == takenOver;
  };
  actions.PrintReport = [&](const std::shared_ptr<TISWException>& asked, HWND parent) {
    EXPECT_EQ(asked, exception);
    EXPECT_EQ(parent, box.Handle());
    calls.push_back("print");
  };
  actions.Restart = [&](const std::shared_ptr<TISWException>&) { calls.push_back("restart"); };
  actions.Close = [&](const std::shared_ptr<TISWException>&) { calls.push_back("close"); };
  SetExceptionActions(actions);
  // The message number that ends the box, as the cases expect it.
  const std::string closeBox = "box " + std::to_string(WM_USER + 779);
  // Clears the log, runs one operation, then dispatches what is queued for the box, and returns
  // everything logged.
  const auto run = [&](void (*operation)(TISWException&, HWND)) {
    calls.clear();
    operation(*exception, box.Handle());
    box.Receive();
    return calls;
  };
  using V = std::vector<std::string>;
  const auto handlers = [](TExceptAction action) { return "handlers " + std::to_string(action); };
  const struct {
    const char* Case;
    void (*Operation)(TISWException&, HWND);
    TExceptAction TakenOver;
    V Expected;
  } cases[] = {
      {"send", &Send, eaHelp, V{handlers(eaSendBugReport), handlers(eaSendBugReport3)}},
      {"send taken over", &Send, eaSendBugReport, V{handlers(eaSendBugReport)}},
      {"save", &Save, eaHelp, V{handlers(eaSaveBugReport), handlers(eaSaveBugReport3)}},
      {"print", &Print, eaHelp,
       V{handlers(eaPrintBugReport), "print", handlers(eaPrintBugReport3)}},
      {"print taken over", &Print, eaPrintBugReport, V{handlers(eaPrintBugReport)}},
      // The box is asked to show the report; the handlers hear of it from the box.
      {"show", &ShowReport, eaHelp, V{"box " + std::to_string(WM_USER + 778)}},
      {"continue", &Continue, eaHelp, V{handlers(eaContinueApplication), closeBox}},
      // A handler cannot keep the application from going on.
      {"continue taken over", &Continue, eaContinueApplication,
       V{handlers(eaContinueApplication), closeBox}},
      {"restart", &Restart, eaHelp, V{handlers(eaRestartApplication), closeBox, "restart"}},
      // The process and the box stay as they are.
      {"restart taken over", &Restart, eaRestartApplication,
       V{handlers(eaRestartApplication)}},
      {"close", &Close, eaHelp, V{handlers(eaCloseApplication), closeBox, "close"}},
      {"close taken over", &Close, eaCloseApplication, V{handlers(eaCloseApplication)}},
      // The settings' decision, told to the handlers before: no handler is asked again.
      {"restart as decided", &RestartAsDecided, eaRestartApplication,
       V{closeBox, "restart"}},
      {"close as decided", &CloseAsDecided, eaCloseApplication,
       V{closeBox, "close"}},
  };
  // Each case first sets which action the handler claims.
  for (const auto& c : cases) {
    takenOver = c.TakenOver;
    EXPECT_EQ(run(c.Operation), c.Expected) << c.Case;
  }
  // Cleared so that later tests start with no actions installed.
  SetExceptionActions({});
}

TEST(SWException, PhaseAfterTheCompletion) {
  const std::runtime_error object("x");
  const auto exception = CreateSWException(CxxFacts(object), MainModuleSettings(0));
  // Before the completion, the phase is set as asked.
  exception->SetPhase(epPostProcessing);
  EXPECT_EQ(exception->GetPhase(), epPostProcessing);
  exception->GetBugReport(true, TISWException::kInfinite);
  ASSERT_TRUE(exception->IsComplete());
  // Once the report is complete, the phase stays at epCompleteReport whatever is asked.
  exception->SetPhase(epPostProcessing);
  EXPECT_EQ(exception->GetPhase(), epCompleteReport);
}

// Shared by the callback tests; each resets gCalls before it counts.
std::atomic<int> gCalls{0};
std::u16string gLastText;
void CountCall(bool, const std::u16string& text, TISWException&) {
  ++gCalls;
  gLastText = text;
}

int* volatile gNowhere = nullptr;
// Faults through the null pointer each time it is called.
void FaultingCallback(bool, const std::u16string&, TISWException&) { *gNowhere = 1; }

TEST(SWException, AFaultingCallbackEndsOnlyItsOwnCall) {
  const std::runtime_error object("x");
  const auto exception = CreateSWException(CxxFacts(object), MainModuleSettings(0));
  // Holds back the completion so that only the header change below calls the callbacks.
  exception->SetDontCompleteYet(true);
  const auto header = exception->GetBugReportHeader();
  exception->RegisterBugReportCallback(&FaultingCallback, false);
  exception->RegisterBugReportCallback(&CountCall, false);
  // Reset after registering, so only the calls caused by the change are counted.
  gCalls = 0;
  // The change calls both callbacks, the faulting one first.
  header->SetContent(u"added", u"1");
  EXPECT_EQ(gCalls, 1) << "the callback behind the faulting one still ran";
  exception->UnregisterBugReportCallback(&FaultingCallback);
  exception->UnregisterBugReportCallback(&CountCall);
}

TEST(SWException, ABatchOfChangesAnnouncesTheReportOnce) {
  const std::runtime_error object("x");
  const auto exception = CreateSWException(CxxFacts(object), MainModuleSettings(0));
  exception->SetDontCompleteYet(true);
  const auto header = exception->GetBugReportHeader();
  exception->GetBugReportSections();
  gCalls = 0;
  // Registering calls the callback once, with the current text.
  exception->RegisterBugReportCallback(&CountCall, false);
  EXPECT_EQ(gCalls, 1) << "called at once";
  EXPECT_FALSE(exception->CriticalBugReportCallbackExists());
  // Registering the same function again with true only marks it critical.
  exception->RegisterBugReportCallback(&CountCall, true);
  EXPECT_EQ(gCalls, 1) << "registered already: only the flag changes";
  EXPECT_TRUE(exception->CriticalBugReportCallbackExists());

  gCalls = 0;
  // Between BeginUpdate and EndUpdate the changes are gathered; EndUpdate makes one call with the
  // final text.
  exception->BeginUpdate();
  header->SetContent(u"first added", u"1");
  header->SetContent(u"second added", u"2");
  EXPECT_EQ(gCalls, 0);
  exception->EndUpdate();
  EXPECT_EQ(gCalls, 1);
  EXPECT_NE(gLastText.find(u"second added"), std::u16string::npos);
  // Lines added later go in front of the checksums.
  EXPECT_LT(gLastText.find(u"second added"), gLastText.find(u"callstack crc"));

  const std::u16string before = exception->GetBugReport(false, 0);
  header->SetContent(u"third added", u"3");
  // The report text is cached until a change clears it.
  EXPECT_NE(exception->GetBugReport(false, 0), before) << "a change empties the cached text";
  exception->UnregisterBugReportCallback(&CountCall);
  gCalls = 0;
  // After unregistering, changes call nothing.
  header->SetContent(u"fourth added", u"4");
  EXPECT_EQ(gCalls, 0);
}

TEST(SWException, AHungCompletionIsAbortedAfterTheBoundedWait) {
  // The completion thread stops at its read of "CpuRegs" and waits there.
  const auto module = std::make_shared<TTrapSettings>("CpuRegs", false);
  const auto exception = CrashWithContext(module);
  // 300 ms; the 10 s bound below leaves room for a slow machine.
  exception->SetCompleteWaitLimit(300);
  // Hung for sure before the wait begins: on a busy machine the step might not be reached
  // within the limit otherwise.
  exception->StartCompletion();
  while (!module->FTrapped) Sleep(10);
  const DWORD start = GetTickCount();
  const std::u16string text = exception->GetBugReport(true, TISWException::kInfinite);
  EXPECT_LT(GetTickCount() - start, 10000u);
  // The wait ended without a complete report, and the checksum line still shows its placeholder.
  EXPECT_TRUE(exception->CompletionAborted());
  EXPECT_FALSE(exception->IsComplete());
  EXPECT_NE(text.find(u"callstack crc      : will be calculated soon"), std::u16string::npos);
  // Once released, the completion thread returns from its lookup and can be stopped.
  SetEvent(module->FRelease);
  EXPECT_TRUE(exception->StopCompletion(10000)) << "the released completion stops at its next step";
}

TEST(SWException, ACompletionThatDoesNotStopIsEndedAsTheLastResort) {
  // No wait limit is set here; the trap holds the completion for up to 30 s.
  const auto module = std::make_shared<TTrapSettings>("CpuRegs", false);
  const auto exception = CrashWithContext(module);
  exception->StartCompletion();
  while (!module->FTrapped) Sleep(10);
  // 200 ms is too short for the held thread to stop by itself.
  EXPECT_FALSE(exception->StopCompletion(200));
  // A zero wait ends the completion at once; its steps never finished, so the report stays
  // incomplete.
  EXPECT_TRUE(exception->StopCompletion(0)) << "it has ended";
  EXPECT_FALSE(exception->IsComplete());
}

TEST(SWException, AFaultInsideAReportStepLeavesAnInternalErrorThere) {
  // The trap faults instead of waiting, inside the disassembly step's read of "FormatDisAsm". It
  // acts only off the test's thread, so the internal error shows that the step ran on another
  // thread.
  const auto module = std::make_shared<TTrapSettings>("FormatDisAsm", true);
  const auto exception = CrashWithContext(module);
  const std::u16string text = exception->GetBugReport(true, TISWException::kInfinite);
  EXPECT_TRUE(exception->IsComplete());
  const std::string ascii(text.begin(), text.end());
  // The failing step's section holds the internal error instead of its text.
  EXPECT_NE(ascii.find("disassembling:\r\n>> internal error in GetCleartextDisAsm"), std::string::npos) << ascii;
  EXPECT_NE(ascii.find("cpu registers:\r\nrax = "), std::string::npos) << "the other steps went on";
  EXPECT_EQ(ascii.find("will be calculated soon"), std::string::npos);
}

TEST(SWException, TheScreenShotsOwnThreadIsLeftOutOfTheReport) {
  // The registry of thread names, which the reporter's start-up joins, knows the thread.
  ASSERT_TRUE(AttachThreadNames());
  // The screenshot's thread waits at its setting while the report is made.
  const auto module = std::make_shared<TTrapSettings>("ScrShotAppOnly", false);
  // The screenshot thread is held at its read of "ScrShotAppOnly", so it is alive while the report
  // traces the threads.
  const auto exception = CrashWithContext(module);
  exception->SetCreateScreenShot(true);
  exception->StartScreenShot();
  while (!module->FTrapped) Sleep(10);
  const std::u16string text = exception->GetBugReport(true, TISWException::kInfinite);
  EXPECT_TRUE(exception->IsComplete());
  EXPECT_NE(text.find(u"CrashWithContext"), std::u16string::npos) << "the threads were traced";
  EXPECT_EQ(text.find(u"ScreenShotThreadProc"), std::u16string::npos) << std::string(text.begin(), text.end());
  // Once released, the screenshot thread finishes, and GetScreenShot collects its result before
  // the names registry is detached.
  SetEvent(module->FRelease);
  exception->GetScreenShot();
  DetachThreadNames();
}

}  // namespace
}  // namespace palvetta
