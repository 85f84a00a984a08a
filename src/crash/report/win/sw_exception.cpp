/*
 * Holds one exception's report: the facts copied at construction, the class and message worked out
 * on first use, the threads' stacks, the screenshot, and the report text together with the
 * callbacks told of its changes. Settings are looked up in the exception's own block first, then
 * in the module's settings, then among the defaults. FSection guards the object's shared fields,
 * while one process-wide lock guards the callback lists. Outside a BeginUpdate/EndUpdate bracket,
 * every change goes through SetModified, which drops the cached text and calls each callback with
 * the report built anew. The screenshot can be taken on a thread of its own, started by
 * StartScreenShot and joined by FinishScreenShotThread.
 */
#include "crash/report/win/sw_exception.h"

#include <utility>

#include "base/utf.h"
#include "crash/process/exception_class.h"
#include "crash/process/os_exceptions.h"
#include "crash/process/thread_caption.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/thread_names.h"
#include "crash/screenshot/win/screen_capture.h"

namespace palvetta {

namespace {

// One lock for the callbacks of every exception: registering and calling may happen on
// any thread.
std::mutex& CallbacksLock() {
  // A function-local static, constructed on first use; the language makes that construction safe
  // from any thread.
  static std::mutex lock;
  return lock;
}

// Where a faulting address lies: its module and the offset in it.
TFaultModule FaultModuleOf(const void* address, std::string& fileName) {
  TFaultModule where;
  MEMORY_BASIC_INFORMATION memory{};
  HMODULE module = nullptr;
  // A null address, uncommitted memory, or an address outside every module gives the default
  // result; the unchanged-refcount flag takes no module reference, so there is nothing to release.
  if (!address || VirtualQuery(address, &memory, sizeof memory) != sizeof memory || memory.State != MEM_COMMIT ||
      !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return where;
  }
  const std::u16string path = ModuleFileName(module);
  // Only the file name is kept, so "C:\x\lib.dll" gives "lib.dll".
  fileName = Utf16ToUtf8(path.substr(path.find_last_of(u"\\/") + 1));
  where.InModule = true;
  where.FileName = fileName;
  where.Offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(module);
  return where;
}

}  // namespace

// Without module settings, the base block gets module 0.
TISWException::TISWException(const TExceptionFacts& facts, std::shared_ptr<TISWSettings> moduleSettings)
    : TISWSettings(moduleSettings ? moduleSettings->Module() : 0, false), FModuleSettings(std::move(moduleSettings)) {
  FSettingsBuf.IndexRows();
  // The exception reads and writes its own settings block, which the destructor detaches again.
  FSettings = &FSettingsBuf;
  FValid = true;
  FModule = FModuleSettings ? FModuleSettings->Module() : 0;
  if (FModuleSettings) FVersionVar = FModuleSettings->VersionVar();
  if (facts.HasTime) {
    FTime = facts.Time;
  } else {
    // When the facts carry no time, the moment of construction is used.
    GetLocalTime(&FTime);
  }
  FExceptType = facts.Type;
  FExceptObject = facts.Object;
  FExceptObjectType = facts.ObjectType;
  FExceptAddr = facts.Address;
  FCrashedThreadId = facts.CrashedThreadId;
  FCurrentEsp = facts.StackPointer;
  FCurrentEbp = facts.FramePointer;
  FHasContext = facts.HasContext;
  if (FHasContext) FContext = facts.Context;
  FHasRecord = facts.HasRecord;
  if (FHasRecord) FExceptionRecord = facts.Record;
  FSource = facts.Source;
  FRelatedObject = facts.RelatedObject;
  FPackage = facts.Package;
  FPreparedStack = facts.PreparedStack;
  FCanContinue = facts.CanContinue;
  // FCanContinue2 keeps the permission given at construction, so SetCanContinue can lower
  // FCanContinue but never raise it above this value.
  FCanContinue2 = facts.CanContinue;
  FMainThreadId = facts.MainThreadId;
  FProgramUpTimeMs = facts.ProgramUpTimeMs;
  FSystemUpTimeMs = facts.SystemUpTimeMs;
  FInner = facts.Inner;
  FExceptionThreadId = GetCurrentThreadId();
  FProgressAlert = CreateProgressAlert(GetPleaseWaitTitle(), OwnModule(), u"SWIPLWAIT");
}

TISWException::~TISWException() {
  // A running completion holds a reference, so none runs any more; its handle stays.
  FAbortCompleteThread = true;
  if (FCompleteTh) CloseHandle(FCompleteTh);
  // The exchange makes sure the handle is closed once, even when SetSendThread or
  // WaitForSendThread race with the destructor.
  if (const HANDLE send = FSendThread.exchange(nullptr)) CloseHandle(send);
  // Only the screenshot's own thread, letting go of its reference last, comes here with
  // its handle still kept.
  if (FScreenShotTh) {
    CloseHandle(FScreenShotTh);
    RunGuarded([&] { SetThreadEntry(FScreenShotTid, nullptr, u"", 0, nullptr, u""); });
  }
  if (FBugReportHeader) FBugReportHeader->ClearExcParent();
  if (FBugReportSections) FBugReportSections->ClearExcParent();
  // The own block is no shared module block: the base must not hand it back.
  FSettings = nullptr;
}

void TISWException::SetSendThread(HANDLE thread) noexcept {
  // Replacing the handle closes the earlier one, and passing null only drops the earlier one.
  if (const HANDLE earlier = FSendThread.exchange(thread)) CloseHandle(earlier);
}

bool TISWException::WaitForSendThread(DWORD mostMs) noexcept {
  // Takes the handle over: with none, the answer is true at once; on a timeout the answer is false
  // and the handle is still closed, while the thread itself keeps running.
  const HANDLE send = FSendThread.exchange(nullptr);
  if (!send) return true;
  const bool ended = WaitForSingleObject(send, mostMs) == WAIT_OBJECT_0;
  CloseHandle(send);
  return ended;
}

std::shared_ptr<TISWException> CreateSWException(const TExceptionFacts& facts,
                                                 std::shared_ptr<TISWSettings> moduleSettings) {
  return std::make_shared<TISWException>(facts, std::move(moduleSettings));
}

bool TISWException::FindProp(const TKey& key, bool allowDefault, bool write, TPropertyType createTyp,
                             const TPropVisitor& visit) {
  // Writes only ever reach the own block; reads fall through to the module's settings, and reach
  // the defaults only when allowDefault is set.
  if (TISWSettings::FindProp(key, false, write, createTyp, visit)) return true;
  if (write) return false;
  if (FModuleSettings && FModuleSettings->FindProp(key, false, false, createTyp, visit)) return true;
  return allowDefault && TISWSettings::FindProp(key, true, false, createTyp, visit);
}

TPlaceholderValues TISWException::ExceptionPlaceholderValues() {
  TPlaceholderValues values;
  values.ExceptClass = GetExceptClass();
  values.ExceptMsg = GetExceptMessage();
  if (FBugReportSections) values.ErrorDetails = FBugReportSections->GetContent(u"Error Details");
  values.ModVersionVar = FVersionVar;
  if (const auto main = GetMainSettings()) values.AppVersionVar = main->VersionVar();
  return values;
}

void TISWException::SetPhase(TExceptPhase value) {
  // A report already complete never goes back to the post-processing phase.
  if (value == epPostProcessing && FComplete) value = epCompleteReport;
  FPhase = value;
}

// Once FCanContinue2 is false, every call yields false.
void TISWException::SetCanContinue(bool value) noexcept { FCanContinue = value && FCanContinue2; }

std::u16string TISWException::GetExceptClass() {
  std::lock_guard lock(FSection);
  // Worked out once under the lock and cached; a frozen program always reports "EFrozen".
  if (!FHasExceptClass) {
    FExceptClass = FExceptType == etFrozen ? u"EFrozen" : Utf8ToUtf16(ObjectClassNameOf(FExceptObjectType));
    FHasExceptClass = true;
  }
  return FExceptClass;
}

std::u16string TISWException::GetExceptMessage() {
  std::lock_guard lock(FSection);
  if (!FHasExceptMessage) {
    if (FExceptType == etFrozen) {
      FExceptMessage = GetFrozenMsg();
    } else if (!FExceptObject && FHasRecord && FExceptObjectType && IsClassOrAncestor(*FExceptObjectType, "EExternal")) {
      std::string moduleName;
      const TFaultModule where = FaultModuleOf(FExceptionRecord.ExceptionAddress, moduleName);
      FExceptMessage = Utf8ToUtf16(WithFinalDot(SystemExceptionText(FExceptionRecord, where)));
    } else {
      FExceptMessage = Utf8ToUtf16(WithFinalDot(ExceptMessageOf(FExceptObject, FExceptObjectType)));
    }
    FHasExceptMessage = true;
  }
  return FExceptMessage;
}

void TISWException::SetExceptMessage(std::u16string_view value) {
  {
    std::lock_guard lock(FSection);
    FExceptMessage = value;
    FHasExceptMessage = true;
  }
  SetModified();
}

DWORD TISWException::GetThreadId(int index) {
  std::lock_guard lock(FSection);
  // An index out of range yields thread id 0.
  return index >= 0 && static_cast<size_t>(index) < FThreadStacks.size() ? FThreadStacks[index].ThreadId : 0;
}

TStackText TISWException::GetCallstack(int index) {
  std::lock_guard lock(FSection);
  return index >= 0 && static_cast<size_t>(index) < FThreadStacks.size() ? FThreadStacks[index].Stack : TStackText{};
}

uint32_t TISWException::GetCallstackCrc(int index) const noexcept {
  // There are three checksums, and any other index gives 0.
  return index >= 0 && index < 3 ? FCallstackCrc[index] : 0;
}

void TISWException::BeginUpdate() { ++FUpdating; }

void TISWException::EndUpdate() {
  // Brackets nest: only the outermost EndUpdate fires the change that was deferred inside it.
  if (--FUpdating == 0 && FDirty) SetModified();
}

void TISWException::SetModified() {
  // Inside a bracket the change is only marked, to be fired at the final EndUpdate.
  if (FUpdating > 0) {
    FDirty = true;
    return;
  }
  FDirty = false;
  {
    std::lock_guard lock(FSection);
    // The number goes up and the cached text is cleared, so the next request assembles the report
    // anew.
    ++FCorrectBugReportNo;
    FBugReport.clear();
  }
  FireChangeEvent();
}

void TISWException::FireChangeEvent() {
  std::vector<TCallbackEntry> callbacks;
  {
    std::lock_guard lock(CallbacksLock());
    // The list is copied so the callbacks run without the lock held, and they may register or
    // unregister meanwhile.
    callbacks = FBugReportCallbacks;
  }
  if (callbacks.empty()) return;
  // The report is assembled once and the same text is handed to every callback.
  const std::u16string text = GetBugReport(false, kInfinite);
  // A failing callback ends its own call only, not the change that called it.
  for (const TCallbackEntry& entry : callbacks) RunGuarded([&] { entry.Callback(FComplete, text, *this); });
}

void TISWException::SetBugReport(std::u16string_view value) {
  {
    std::lock_guard lock(FSection);
    FBugReport = value;
  }
  FireChangeEvent();
}

void TISWException::RegisterBugReportCallback(TBugReportCallback callback, bool critical) {
  {
    std::lock_guard lock(CallbacksLock());
    for (TCallbackEntry& entry : FBugReportCallbacks) {
      // Registering a callback a second time only updates its critical flag, and it is not called
      // again.
      if (entry.Callback == callback) {
        entry.Critical = critical;
        return;
      }
    }
    FBugReportCallbacks.push_back({callback, critical});
    FMultiThreadedComplete = true;
  }
  // A newly registered callback receives the current report at once, outside the lock.
  const std::u16string text = GetBugReport(false, kInfinite);
  RunGuarded([&] { callback(FComplete, text, *this); });
}

void TISWException::UnregisterBugReportCallback(TBugReportCallback callback) {
  std::lock_guard lock(CallbacksLock());
  for (auto entry = FBugReportCallbacks.begin(); entry != FBugReportCallbacks.end(); ++entry) {
    if (entry->Callback == callback) {
      FBugReportCallbacks.erase(entry);
      return;
    }
  }
}

bool TISWException::CriticalBugReportCallbackExists() {
  std::lock_guard lock(CallbacksLock());
  for (const TCallbackEntry& entry : FBugReportCallbacks) {
    if (entry.Critical) return true;
  }
  return false;
}

std::shared_ptr<IWzBitmap> TISWException::GetScreenShot() {
  FinishScreenShotThread();
  return TakeScreenShotOnce();
}

std::shared_ptr<IWzBitmap> TISWException::TakeScreenShotOnce() {
  // Copying the screen takes long under some systems: it holds a lock of its own, so that
  // a running completion, which needs the object's lock, goes on meanwhile.
  std::lock_guard capture(FScreenShotLock);
  {
    std::lock_guard lock(FSection);
    // A shot already taken is returned without copying the screen again.
    if (FScreenShot) return FScreenShot;
  }
  // TakeScreenShot can change the flag through its reference, and the result is stored back, where
  // StartScreenShot checks it.
  bool create = FCreateScreenShot;
  std::shared_ptr<IWzBitmap> shot = TakeScreenShot(create, GetScreenShotAppOnly());
  FCreateScreenShot = create;
  std::lock_guard lock(FSection);
  // A shot set by SetScreenShot in the meantime is kept in place of the new one.
  if (!FScreenShot) FScreenShot = std::move(shot);
  return FScreenShot;
}

DWORD WINAPI TISWException::ScreenShotThreadProc(void* param) {
  // Owns the heap-allocated reference, which keeps the object alive while the thread runs and is
  // freed when the thread ends.
  const std::unique_ptr<std::shared_ptr<TISWException>> self(static_cast<std::shared_ptr<TISWException>*>(param));
  RunGuarded([&] { (*self)->TakeScreenShotOnce(); });
  return 0;
}

void TISWException::StartScreenShot() {
  // A thread starting while the loader is held would wait for it: the screen is copied
  // on the first request then.
  if (!FCreateScreenShot || LoaderLockBusy(0)) return;
  // Only an object owned by a shared_ptr gets a thread.
  std::shared_ptr<TISWException> self = weak_from_this().lock();
  if (!self) return;
  std::lock_guard lock(FSection);
  // At most one screenshot thread is started, and none once a shot exists.
  if (FScreenShotTh || FScreenShot) return;
  auto* param = new std::shared_ptr<TISWException>(std::move(self));
  DWORD threadId = 0;
  // Created suspended so that it is named before it starts running.
  HANDLE thread = CreateThread(nullptr, 0, &ScreenShotThreadProc, param, CREATE_SUSPENDED, &threadId);
  if (!thread) {
    // When creation fails, the reference meant for the thread is freed here.
    delete param;
    return;
  }
  FScreenShotTh = thread;
  FScreenShotTid = threadId;
  // Named before it runs, so that the report being set up meanwhile leaves it out.
  RunGuarded([&] { SetThreadName(threadId, kScreenShotThreadName); });
  ResumeThread(thread);
}

void TISWException::FinishScreenShotThread() {
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  {
    std::lock_guard lock(FSection);
    // Taking the handle under the lock means only one caller waits for the thread and closes its
    // handle.
    thread = std::exchange(FScreenShotTh, nullptr);
    threadId = FScreenShotTid;
  }
  if (!thread) return;
  // The screenshot thread itself can come here, and it does not wait for itself.
  if (threadId != GetCurrentThreadId()) WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  SetThreadEntry(threadId, nullptr, u"", 0, nullptr, u"");
}

void TISWException::SetScreenShot(std::shared_ptr<IWzBitmap> value) {
  std::lock_guard lock(FSection);
  FScreenShot = std::move(value);
}

// True only for the call whose increment brings the counter to 0.
bool TISWException::FirstCompleteCallback() noexcept { return ++FFirstCompleteCallback == 0; }
bool TISWException::FirstAutoSave() noexcept { return ++FFirstAutoSave == 0; }

}  // namespace palvetta
