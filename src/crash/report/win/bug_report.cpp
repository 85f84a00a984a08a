// The exception object's report: its two lists made on first request, the completion
// started and waited for, and the text assembled from the lists.

#include <memory>
#include <vector>

#include "base/utf.h"
#include "crash/process/win/loader_lock.h"
#include "crash/report/report_assembly.h"
#include "crash/report/win/sw_exception.h"
#include "crash/stack/win/stack_line_lookup.h"

namespace palvetta {

namespace {

// How long start-up of a completion thread may wait for a busy loader.
constexpr DWORD kLoaderLockWaitMs = 250;
// The please-wait box takes its messages at least this often while the report is made.
constexpr DWORD kProgressStepMs = 50;

std::vector<TReportItem> ListItems(ISWFields& list) {
  std::vector<TReportItem> items;
  list.Lock();
  const int count = list.GetItemCount();
  for (int index = 0; index < count; ++index) {
    TReportItem item;
    item.Name = list.GetItem(index);
    item.Content = list.GetContent(item.Name);
    items.push_back(std::move(item));
  }
  list.Unlock();
  return items;
}

}  // namespace

std::shared_ptr<ISWFields> TISWException::ReportList(bool& made, std::shared_ptr<TISWFields>& slot,
                                                     void (TISWException::*fill)()) {
  std::lock_guard make(FMakeLock);
  if (!made) {
    made = true;
    auto list = std::make_shared<TISWFields>(this);
    list->AcceptData();
    {
      std::lock_guard lock(FSection);
      slot = list;
    }
    if (FCreateBugReport) (this->*fill)();
  }
  return slot;
}

std::shared_ptr<ISWFields> TISWException::GetBugReportHeader() {
  return ReportList(FHeaderMade, FBugReportHeader, &TISWException::CollectHeaderLines);
}

std::shared_ptr<ISWFields> TISWException::GetBugReportSections() {
  return ReportList(FSectionsMade, FBugReportSections, &TISWException::FillSections);
}

void TISWException::FillSections() {
  CollectSections();
  if (!FDontCompleteYet) StartCompletionWork();
}

void TISWException::StartCompletion() {
  GetBugReportHeader();
  GetBugReportSections();
}

DWORD WINAPI TISWException::CompleteThreadProc(void* param) {
  // The thread's own reference keeps the object alive while it works.
  const std::unique_ptr<std::shared_ptr<TISWException>> self(static_cast<std::shared_ptr<TISWException>*>(param));
  (*self)->CompleteBugReport();
  return 0;
}

void TISWException::StartCompletionWork() {
  if (FCompletionStarted.exchange(true)) return;
  const bool ownThread = FMultiThreadedComplete || GetCurrentThreadId() == FExceptionThreadId;
  if (ownThread && !LoaderLockBusy(kLoaderLockWaitMs)) {
    if (std::shared_ptr<TISWException> self = weak_from_this().lock()) {
      auto* param = new std::shared_ptr<TISWException>(std::move(self));
      DWORD threadId = 0;
      std::lock_guard lock(FSection);
      FCompleteTh = CreateThread(nullptr, 0, &CompleteThreadProc, param, CREATE_SUSPENDED, &threadId);
      if (FCompleteTh) {
        FCompleteTid = threadId;
        SetThreadPriority(FCompleteTh, THREAD_PRIORITY_ABOVE_NORMAL);
        ResumeThread(FCompleteTh);
        return;
      }
      delete param;
    }
  }
  CompleteInline();
}

void TISWException::CompleteInline() {
  // A window may need libraries loaded: with the loader busy it could wait for ever.
  if (GetShowPleaseWaitBox() && !LoaderLockBusy(0)) {
    // The screenshot shows the program as it crashed, not with the box in front of it.
    GetScreenShot();
    FProgressAlert->Show(nullptr, false);
  }
  CompleteBugReport();
}

void TISWException::WaitForCompletion(DWORD timeoutMs) {
  HANDLE thread = nullptr;
  {
    std::lock_guard lock(FSection);
    thread = FCompleteTh;
  }
  if (!thread || GetCurrentThreadId() == FCompleteTid || LoaderLockBusy(kLoaderLockWaitMs)) return;
  const bool bounded = timeoutMs >= FCompleteWaitLimitMs;
  const DWORD limitMs = bounded ? FCompleteWaitLimitMs : timeoutMs;
  SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
  if (GetShowPleaseWaitBox() && WaitShowingProgress(thread, limitMs, bounded)) return;
  if (WaitForSingleObject(thread, limitMs) == WAIT_TIMEOUT && bounded) {
    // A hung trace must not hang the program: what is there is taken.
    FAbortCompleteThread = true;
  }
}

bool TISWException::WaitShowingProgress(HANDLE thread, DWORD limitMs, bool bounded) {
  if (!FProgressAlert->Show(nullptr, false)) return false;
  const ULONGLONG start = GetTickCount64();
  // The box is this thread's window: its messages are taken while the completion runs.
  while (true) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, kProgressStepMs, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
    if (woke == WAIT_FAILED && WaitForSingleObject(thread, kProgressStepMs) == WAIT_OBJECT_0) break;
    FProgressAlert->ProcessMessages();
    if (GetTickCount64() - start >= limitMs) {
      if (bounded) FAbortCompleteThread = true;
      break;
    }
  }
  FProgressAlert->Close();
  return true;
}

bool TISWException::StopCompletion(DWORD waitMs) {
  FAbortCompleteThread = true;
  HANDLE thread = nullptr;
  {
    std::lock_guard lock(FSection);
    thread = FCompleteTh;
  }
  if (!thread || WaitForSingleObject(thread, 0) == WAIT_OBJECT_0) return true;
  if (GetCurrentThreadId() == FCompleteTid) return false;
  if (WaitForSingleObject(thread, waitMs) == WAIT_OBJECT_0) return true;
  // The last resort: it may hold the heap lock, but it would not stop.
  if (TerminateThread(thread, 1)) WaitForSingleObject(thread, 1000);
  return false;
}

std::u16string TISWException::GetBugReport(bool mustBeComplete, DWORD timeoutMs) {
  std::u16string cached;
  int64_t changeNo = 0;
  {
    std::lock_guard lock(FSection);
    cached = FBugReport;
    changeNo = FCorrectBugReportNo;
  }
  if (!FCreateBugReport || (!cached.empty() && (!mustBeComplete || FComplete))) return cached;
  GetBugReportHeader();
  GetBugReportSections();
  if (mustBeComplete && !FComplete) {
    if (FDontCompleteYet && !FCompletionStarted.exchange(true)) {
      CompleteInline();
    } else {
      WaitForCompletion(timeoutMs);
    }
  }
  const std::u16string text = AssembleReport();
  std::lock_guard lock(FSection);
  if (changeNo == FCorrectBugReportNo) FBugReport = text;
  return text;
}

std::u16string TISWException::AssembleReport() {
  std::shared_ptr<TISWFields> header;
  std::shared_ptr<TISWFields> sections;
  {
    std::lock_guard lock(FSection);
    header = FBugReportHeader;
    sections = FBugReportSections;
  }
  const std::vector<TReportItem> headerItems = header ? ListItems(*header) : std::vector<TReportItem>{};
  const std::vector<TReportItem> sectionItems = sections ? ListItems(*sections) : std::vector<TReportItem>{};
  return AssembleReportText(headerItems, sectionItems);
}

void TISWException::UpdateSection(std::u16string_view title, std::u16string_view content) {
  if (FAbortCompleteThread || !FBugReportSections) return;
  FBugReportSections->SetContent(title, content);
}

std::u16string TISWException::InternalError(std::string_view routine, const TStepFault& fault) {
  std::u16string text;
  // The lookup of the fault's line may fail as well; the plain text stays then.
  text = Utf8ToUtf16(">> internal error in " + std::string(routine));
  RunGuarded([&] {
    text = Utf8ToUtf16(InternalErrorText(routine, GetShowRelativeAddrs(), GetShowRelativeLines(), fault.Address));
  });
  return text;
}

}  // namespace palvetta
