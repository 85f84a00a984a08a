#pragma once
// The exception object: one per exception the crash reporter handles, shared by the
// exception thread, the report's completion thread, the presenter and delivery. It holds
// the exception's facts and state, the per-exception switches handlers may change, the
// report (header and sections as field lists, the assembled text) and its change
// callbacks. Being a settings object it reads the module's settings and keeps its own
// changes.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "crash/lists/list_owners.h"
#include "crash/lists/sw_fields.h"
#include "crash/process/crash_types.h"
#include "crash/progress/win/progress_alert.h"
#include "crash/report/callstack_crc.h"
#include "crash/report/win/inner_exception.h"
#include "crash/report/win/step_guard.h"
#include "crash/screenshot/win/wz_bitmap.h"
#include "crash/settings/settings_table.h"
#include "crash/settings/sw_property.h"
#include "crash/settings/sw_settings.h"
#include "crash/stack/prepared_stack.h"
#include "crash/stack/stack_lines.h"
#include "crash/stack/stack_scan.h"

namespace palvetta {

// What the exception flow knows of an exception when it creates the object. Everything is
// copied: the object outlives the hook's storage.
struct TExceptionFacts {
  TExceptType Type = etNormal;
  const void* Object = nullptr;                   // the C++ exception object, if any
  const std::type_info* ObjectType = nullptr;     // its type, or the OS exception's class
  const void* Address = nullptr;
  TExceptionRecord Record{};
  bool HasRecord = false;
  CONTEXT Context{};
  bool HasContext = false;
  TExceptSource Source = esManual;
  const void* RelatedObject = nullptr;
  uintptr_t Package = 0;
  std::vector<TPreparedEntry> PreparedStack;      // outermost first
  uint64_t StackPointer = 0;
  uint64_t FramePointer = 0;
  DWORD CrashedThreadId = 0;
  bool CanContinue = true;
  // The process's main thread (0: the first thread the system lists) and, at the fault,
  // how long the program and the system have run (-1: unknown; the system's: taken when
  // the report is made), for the report.
  DWORD MainThreadId = 0;
  int64_t ProgramUpTimeMs = -1;
  int64_t SystemUpTimeMs = -1;
  // When the fault happened, in local time; without it, when the object is made.
  SYSTEMTIME Time{};
  bool HasTime = false;
  // The exceptions being handled when this one came, the first the one it replaced.
  std::vector<TInnerException> Inner;
};

class TISWException;

// Called on every change of the report with (complete, report text, exception).
using TBugReportCallback = void (*)(bool complete, const std::u16string& bugReport, TISWException& exception);

// The work the exception object leaves to the layers above it (the presenter and the
// process's end), installed once at the reporter's start-up. An empty function does
// nothing.
struct TExceptionActions {
  // Presents the exception as its show setting says (blocks until the user decided).
  std::function<void(const std::shared_ptr<TISWException>&)> Show;
  // Finishes the pending work and restarts or ends the process; they do not return when
  // they succeed.
  std::function<void(const std::shared_ptr<TISWException>&)> Restart;
  std::function<void(const std::shared_ptr<TISWException>&)> Close;
  // Offers a user action to the registered action handlers (the handler chain) with the
  // given owner window; answers whether a handler took it over.
  std::function<bool(TExceptAction, HWND, const std::shared_ptr<TISWException>&)> RunActionHandlers;
  // For a freeze: asks the frozen main thread to answer this window with WM_NULL 777, 777
  // once it responds again.
  std::function<void(HWND)> RequestFreezeAnswer;
  // The delivery steps of the user's send, save and print of the report (between their
  // handler offers), installed by the layers above; the window is the parent of any dialog.
  std::function<void(const std::shared_ptr<TISWException>&, HWND)> SendReport;
  std::function<void(const std::shared_ptr<TISWException>&, HWND)> SaveReport;
  std::function<void(const std::shared_ptr<TISWException>&, HWND)> PrintReport;
  // Offers the exception to the exception handlers of its phase now (the completed
  // report's phase, from the completion).
  std::function<void(const std::shared_ptr<TISWException>&)> FireHandlers;
};
void SetExceptionActions(const TExceptionActions& actions);
TExceptionActions GetExceptionActions();

// One traced thread of the report.
struct TThreadStack {
  DWORD ThreadId = 0;
  std::u16string Title;                // the section's title
  uint64_t ExceptAddr = 0;             // 0 for a thread that is not the exception's
  bool ExceptThread = false;
  const void* CreatorAddr = nullptr;   // where the thread was created, if known
  DWORD CreatorThreadId = 0;
  int InnerExceptNo = 0;               // n for the crashed thread's n-th inner exception
  TStackText Stack;                    // filled by the completion
};

class TISWException final : public TISWSettings,
                            public IExceptionListOwner,
                            public std::enable_shared_from_this<TISWException> {
 public:
  // Waits for the report without limit.
  static constexpr DWORD kInfinite = INFINITE;
  // The longest wait for the complete report before its completion is aborted and the
  // report taken as it is: a hung trace must not hang the program.
  static constexpr DWORD kMaxCompleteWaitMs = 60000;

  TISWException(const TExceptionFacts& facts, std::shared_ptr<TISWSettings> moduleSettings);
  ~TISWException() override;

  // State.
  TExceptPhase GetPhase() const noexcept { return FPhase.load(); }
  // epPostProcessing becomes epCompleteReport when the report is complete already.
  void SetPhase(TExceptPhase value);
  bool GetCanContinue() const noexcept { return FCanContinue.load(); }
  // false is always taken; true only when the exception could continue at creation.
  void SetCanContinue(bool value) noexcept;
  TExceptType GetExceptType() const noexcept { return FExceptType; }
  const void* GetExceptObject() const noexcept { return FExceptObject; }
  const std::type_info* GetExceptObjectType() const noexcept { return FExceptObjectType; }
  // "EFrozen" for a freeze, else the class name of the object (of the OS exception).
  std::u16string GetExceptClass();
  // The object's message with the final-dot rule; FrozenMsg for a freeze.
  std::u16string GetExceptMessage();
  void SetExceptMessage(std::u16string_view value);
  const void* GetExceptAddr() const noexcept { return FExceptAddr.load(); }
  DWORD GetCrashedThreadId() const noexcept { return FCrashedThreadId; }
  // The traced threads, the crashed one first; 0 / empty outside.
  DWORD GetThreadId(int index);
  TStackText GetCallstack(int index);
  // index 0..2, else 0.
  uint32_t GetCallstackCrc(int index) const noexcept;
  const CONTEXT* GetContext() const noexcept { return FHasContext ? &FContext : nullptr; }
  const TExceptionRecord& GetExceptionRecord() const noexcept { return FExceptionRecord; }
  void SetExceptionRecord(const TExceptionRecord& value) noexcept { FExceptionRecord = value; }
  TExceptSource GetSource() const noexcept { return FSource; }
  const void* GetRelatedObject() const noexcept { return FRelatedObject; }
  uintptr_t GetPackage() const noexcept { return FPackage; }
  SYSTEMTIME GetTime() const noexcept { return FTime; }
  uint64_t GetCurrentEsp() const noexcept { return FCurrentEsp; }
  uint64_t GetCurrentEbp() const noexcept { return FCurrentEbp; }
  const std::vector<TPreparedEntry>& GetPreparedStack() const noexcept { return FPreparedStack; }
  const std::vector<TInnerException>& GetInner() const noexcept { return FInner; }

  // The report.
  std::shared_ptr<ISWFields> GetBugReportHeader();
  std::shared_ptr<ISWFields> GetBugReportSections();
  // The report text. With mustBeComplete it waits for the completion at most timeoutMs
  // (kInfinite: kMaxCompleteWaitMs), then asks the completion to stop and uses what is
  // there.
  std::u16string GetBugReport(bool mustBeComplete, DWORD timeoutMs);
  std::u16string GetBugReport_() { return GetBugReport(true, kInfinite); }
  void SetBugReport(std::u16string_view value);
  bool IsComplete() const noexcept { return FComplete.load(); }
  // Starts the completion of the report (on its own thread when asked from the exception
  // thread or when callbacks want it); the flow calls it once the object is set up.
  void StartCompletion();
  // Asks a running completion to stop and waits for it at most waitMs; it is ended by
  // force only when it does not stop (it may hold the heap lock). True when none runs.
  bool StopCompletion(DWORD waitMs);
  // Completion waits until the full text is asked for (set before the report is made).
  void SetDontCompleteYet(bool value) noexcept { FDontCompleteYet = value; }
  // The bound of a wait for the complete report (kMaxCompleteWaitMs unless lowered).
  void SetCompleteWaitLimit(DWORD limitMs) noexcept { FCompleteWaitLimitMs = limitMs; }

  // Change batching: a batch of changes announces the report once.
  void BeginUpdate() override;
  void EndUpdate() override;
  void SetModified() override;

  void RegisterBugReportCallback(TBugReportCallback callback, bool critical);
  void UnregisterBugReportCallback(TBugReportCallback callback);
  bool CriticalBugReportCallbackExists();

  // Per-exception switches.
  bool GetCreateBugReport() const noexcept { return FCreateBugReport; }
  void SetCreateBugReport(bool value) noexcept { FCreateBugReport = value; }
  bool GetCreateScreenShot() const noexcept { return FCreateScreenShot; }
  bool WillTakeScreenShot() override { return GetCreateScreenShot() && TISWSettings::WillTakeScreenShot(); }
  void SetCreateScreenShot(bool value) noexcept { FCreateScreenShot = value; }
  bool GetCallHandlers() const noexcept { return FCallHandlers; }
  void SetCallHandlers(bool value) noexcept { FCallHandlers = value; }
  // Whether the program's other threads pause while the exception is handled.
  bool GetSuspendThreads() const noexcept { return FSuspendThreads; }
  void SetSuspendThreads(bool value) noexcept { FSuspendThreads = value; }
  // The screenshot, taken on the first request while the switch is on (of the program's
  // own windows only with ScrShotAppOnly); a capture that fails switches it off. A copy
  // begun by StartScreenShot is waited for.
  std::shared_ptr<IWzBitmap> GetScreenShot();
  // Begins copying the screen on a thread of its own, which no report lists, while the
  // switch is on and a thread can start.
  void StartScreenShot();
  void SetScreenShot(std::shared_ptr<IWzBitmap> value);
  bool GetAppendScreenShot() const noexcept { return FAppendScreenShot; }
  void SetAppendScreenShot(bool value) noexcept { FAppendScreenShot = value; }
  TSWShowSetting GetShowSetting() const noexcept { return FShowSetting; }
  void SetShowSetting(TSWShowSetting value) noexcept { FShowSetting = value; }
  std::u16string GetShowAssistant() const { return FShowAssis; }
  void SetShowAssistant(std::u16string_view value) { FShowAssis = value; }

  // Actions, through the installed TExceptionActions. Each user action takes the window
  // that owns what it shows; nullptr stands for the process's exception box, if one is
  // open. The action handlers hear of each first (a handler taking it over stops it,
  // except for continue) and of send, save and print also after the work.
  void Show();
  // Asks the box to show the report (it comes back as the full box with the report).
  void ShowBugReport(HWND parent);
  void SendBugReport(HWND parent);
  void SaveBugReport(HWND parent);
  void PrintBugReport(HWND parent);
  // Each ends the box first; restart and close then finish the pending work and restart
  // or end the process, and do not return when they succeed. Without askHandlers the
  // handlers were told already (the settings' automatic decision) and cannot keep the
  // process.
  void ContinueApplication(HWND parent);
  void RestartApplication(HWND parent = nullptr, bool askHandlers = true);
  void CloseApplication(HWND parent = nullptr, bool askHandlers = true);
  // Runs the installed action handlers; true when one took the action over.
  bool RunActionHandlers(TExceptAction action, HWND parent);

  // Once per exception, whichever thread asks first.
  bool FirstCompleteCallback() noexcept;
  bool FirstAutoSave() noexcept;
  DWORD GetCompleteThreadId() const noexcept { return FCompleteTid.load(); }
  bool GetMailWasSent() const noexcept { return FMailWasSent; }
  void SetMailWasSent(bool value) noexcept { FMailWasSent = value; }
  bool GetMailWasSaved() const noexcept { return FMailWasSaved; }
  void SetMailWasSaved(bool value) noexcept { FMailWasSaved = value; }
  // The thread of a send of this report that runs in the background: kept here, closing
  // the handle an earlier send left, and waited for before the process ends (the send
  // still reads the report's temporary files and may show the mail program).
  void SetSendThread(HANDLE thread) noexcept;
  // Waits at most mostMs for that thread, if any, and closes its handle; false when the
  // send was still running (it then counts as not sent).
  bool WaitForSendThread(DWORD mostMs) noexcept;
  // Asked by a completion step between pieces of work.
  bool CompletionAborted() const noexcept { return FAbortCompleteThread.load(); }
  const std::atomic<bool>* AbortFlag() const noexcept { return &FAbortCompleteThread; }

  // Its own changes first (created there when writing); reading falls back on the module
  // settings the exception was created from, then on the defaults. So a setter changes
  // this exception only.
  bool FindProp(const TKey& key, bool allowDefault, bool write, TPropertyType createTyp,
                const TPropVisitor& visit) override;

 protected:
  TPlaceholderValues ExceptionPlaceholderValues() override;

 private:
  struct TCallbackEntry {
    TBugReportCallback Callback;
    bool Critical;
  };
  static DWORD WINAPI CompleteThreadProc(void* param);
  static DWORD WINAPI ScreenShotThreadProc(void* param);
  // The screenshot as GetScreenShot takes it, without waiting for a started copy.
  std::shared_ptr<IWzBitmap> TakeScreenShotOnce();
  // Waits for the thread StartScreenShot began, if any, and forgets it.
  void FinishScreenShotThread();
  // The header's lines and the sections' placeholders (report_header.cpp,
  // thread_sections.cpp); the completion of the sections (report_completion.cpp).
  // The list in slot, made and filled on the first call.
  std::shared_ptr<ISWFields> ReportList(bool& made, std::shared_ptr<TISWFields>& slot, void (TISWException::*fill)());
  void CollectHeaderLines();
  void CollectSections();
  void FillSections();
  void AddThreadSections(std::vector<std::pair<std::u16string, std::u16string>>& sections);
  // The context the crash context's sections show: the innermost exception's.
  const CONTEXT* SectionsContext() const noexcept;
  void CompleteBugReport();
  void CompleteBugReportSteps();
  // With captured, the thread's stack as captured before, else captured here.
  void CompleteThreadReport(TThreadStack& entry, bool exceptionEntry, const std::vector<TStackCandidate>* captured,
                            uint64_t& functionStart, uint64_t& location, std::vector<std::string>& debugInfo);
  void UpdateSection(std::u16string_view title, std::u16string_view content);
  // The plug-ins' sections (plugin_sections.cpp): their texts made on a thread of their
  // own, started here, while the completion goes on; then set, once that thread is done.
  struct TPluginWork;
  std::shared_ptr<TPluginWork> StartPluginTexts();
  void SetPluginSections(TPluginWork& work);
  void MakePluginTexts(TPluginWork& work);
  static DWORD WINAPI PluginThreadProc(void* param);
  void StartCompletionWork();
  void WaitForCompletion(DWORD timeoutMs);
  // With the please-wait box: true when it could be shown and the wait ran under it.
  bool WaitShowingProgress(HANDLE thread, DWORD limitMs, bool bounded);
  // The completion on the calling thread, under the please-wait box.
  void CompleteInline();
  void FireChangeEvent();
  std::u16string AssembleReport();
  std::u16string InternalError(std::string_view routine, const TStepFault& fault);

  std::shared_ptr<TISWSettings> FModuleSettings;
  TSWSettingsModule FSettingsBuf;
  std::atomic<TExceptPhase> FPhase{epNotHandledYet};
  std::atomic<bool> FCanContinue{true};
  bool FCanContinue2 = true;
  TExceptType FExceptType = etNormal;
  const void* FExceptObject = nullptr;
  const std::type_info* FExceptObjectType = nullptr;
  std::atomic<const void*> FExceptAddr{nullptr};
  DWORD FCrashedThreadId = 0;
  uint32_t FCallstackCrc[3] = {};
  uint64_t FCurrentEsp = 0;
  uint64_t FCurrentEbp = 0;
  CONTEXT FContext{};
  bool FHasContext = false;
  TExceptionRecord FExceptionRecord{};
  TExceptSource FSource = esManual;
  const void* FRelatedObject = nullptr;
  uintptr_t FPackage = 0;
  std::vector<TPreparedEntry> FPreparedStack;
  std::shared_ptr<TISWFields> FBugReportHeader;
  std::shared_ptr<TISWFields> FBugReportSections;
  std::u16string FBugReport;
  std::atomic<bool> FComplete{false};
  std::atomic<int> FUpdating{0};
  std::atomic<bool> FDirty{false};
  std::vector<TCallbackEntry> FBugReportCallbacks;
  bool FCreateBugReport = true;
  std::atomic<bool> FCreateScreenShot{false};
  bool FCallHandlers = true;
  bool FSuspendThreads = false;
  bool FAppendScreenShot = false;
  std::shared_ptr<IWzBitmap> FScreenShot;
  std::mutex FScreenShotLock;  // held while the screen is copied
  HANDLE FScreenShotTh = nullptr;
  DWORD FScreenShotTid = 0;
  TSWShowSetting FShowSetting = ssFullBox;
  std::u16string FShowAssis;
  std::vector<TThreadStack> FThreadStacks;
  std::recursive_mutex FSection;
  int64_t FCorrectBugReportNo = 0;
  HANDLE FCompleteTh = nullptr;
  std::atomic<DWORD> FCompleteTid{0};
  std::atomic<bool> FAbortCompleteThread{false};
  // The please-wait box of the completion.
  std::shared_ptr<IProgressAlert> FProgressAlert;
  bool FMailWasSent = false;
  bool FMailWasSaved = false;
  std::atomic<HANDLE> FSendThread{nullptr};
  std::atomic<int> FFirstCompleteCallback{-1};
  std::atomic<int> FFirstAutoSave{-1};
  std::u16string FExceptClass;
  bool FHasExceptClass = false;
  std::u16string FExceptMessage;
  bool FHasExceptMessage = false;
  SYSTEMTIME FTime{};
  bool FHasRecord = false;
  DWORD FMainThreadId = 0;
  int64_t FProgramUpTimeMs = -1;
  int64_t FSystemUpTimeMs = -1;
  DWORD FExceptionThreadId = 0;  // the thread that made the object: the exception thread
  bool FDontCompleteYet = false;
  std::atomic<bool> FMultiThreadedComplete{false};
  // Makes the lists once; a change notification while they are made sees them as they are.
  std::recursive_mutex FMakeLock;
  bool FHeaderMade = false;
  bool FSectionsMade = false;
  DWORD FCompleteWaitLimitMs = kMaxCompleteWaitMs;
  std::vector<TInnerException> FInner;
  std::atomic<bool> FCompletionStarted{false};
};

using ISWException = TISWException;

// Creates the object from the flow's facts, its settings read from moduleSettings (the
// settings of the module the exception belongs to). The creator sets the switches and
// the show setting (they start as: report on, no screenshot, handlers on, full box).
std::shared_ptr<TISWException> CreateSWException(const TExceptionFacts& facts,
                                                 std::shared_ptr<TISWSettings> moduleSettings);

}  // namespace palvetta
