// The completion of the report: the threads traced, the crash context's sections, the
// disassembly and the plug-ins' sections filled in, the call-stack checksums set. Each
// step runs under a guard, and a set abort flag ends the work between the steps (the
// report stays incomplete).

#include <windows.h>

#include <vector>

#include "base/utf.h"
#include "crash/process/win/thread_names.h"
#include "crash/report/report_plugins.h"
#include "crash/report/win/context_sections.h"
#include "crash/report/win/sw_exception.h"
#include "crash/stack/win/thread_stack.h"

namespace palvetta {

namespace {

constexpr size_t kMaxCapturedFrames = 1024;
// The longest the report's reader waits for the next sections while further threads are
// traced.
constexpr ULONGLONG kSectionBatchMs = 100;

// Hardware faults stop at the faulting instruction itself; a raised exception's address
// lies in the raising routine, which the trace replaces by the call of it.
bool IsHardwareFault(const TExceptionRecord& record, bool hasRecord) {
  return hasRecord && (record.ExceptionCode & 0xC0000000u) == 0xC0000000u &&
         (record.ExceptionCode & 0x20000000u) == 0;
}

// The trace's progress in the please-wait box.
class TProgressForward final : public IProgressPosition {
 public:
  explicit TProgressForward(IProgressAlert& alert) : FAlert(alert) {}
  void SetPosition(int position) override { FAlert.SetPosition(position); }

 private:
  IProgressAlert& FAlert;
};

// The creation point of a thread follows a line naming its creator.
void InsertCreator(std::u16string& text, const TThreadStack& entry) {
  if (!entry.CreatorAddr || text.empty() || text[0] == u'>') return;
  const size_t lastBreak = text.rfind(u"\r\n");
  if (lastBreak == std::u16string::npos) return;
  text.insert(lastBreak, u"\r\n>> created by " + ThreadCaption(entry.CreatorThreadId, true).Caption + u" at:");
}

// The stacks of the threads traced after the first: not the crashed thread's inner
// exceptions (their stacks were prepared at the throw) nor the calling thread's own. Each
// capture under a guard: one that fails is made again when its thread is traced.
void CaptureOtherStacks(const std::vector<TThreadStack>& entries, std::vector<std::vector<TStackCandidate>>& captures,
                        std::vector<bool>& captured, const std::atomic<bool>& abort) {
  std::vector<TStackCandidate> buffer(kMaxCapturedFrames);
  bool inSeries = false;
  for (size_t index = 1; index < entries.size() && !abort; ++index) {
    const TThreadStack& entry = entries[index];
    if (entry.InnerExceptNo > 0 || entry.ThreadId == GetCurrentThreadId()) continue;
    RunGuarded([&] {
      const size_t count = CaptureThreadStackById(entry.ThreadId, buffer, inSeries);
      inSeries = true;
      captures[index].assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
      captured[index] = true;
    });
  }
}

}  // namespace

void TISWException::CompleteThreadReport(TThreadStack& entry, bool exceptionEntry,
                                         const std::vector<TStackCandidate>* captured, uint64_t& functionStart,
                                         uint64_t& location, std::vector<std::string>& debugInfo) {
  TTraceRequest request;
  request.Lines.HideUglyItems = GetHideUglyItems();
  request.Lines.ShowRelativeAddrs = GetShowRelativeAddrs();
  request.Lines.ShowRelativeLines = GetShowRelativeLines();
  request.Abort = &FAbortCompleteThread;
  request.FirstAddress = reinterpret_cast<uint64_t>(entry.CreatorAddr);
  request.CxxTermination = FSource == esBcbAbnormalProgramTermination;
  TProgressForward progress(*FProgressAlert);
  request.Progress = &progress;
  TTraceResult result;
  if (entry.InnerExceptNo > 0) {
    // Where the inner exception was thrown; its stack has been unwound since, only what
    // the throw prepared tells the way there.
    const TInnerException& inner = FInner[static_cast<size_t>(entry.InnerExceptNo - 1)];
    request.CurrentAddress = inner.ExceptAddr;
    request.ExceptionFlag = true;
    result = AnalysePreparedStack(inner.PreparedStack, request);
  } else if (exceptionEntry && !FPreparedStack.empty()) {
    request.CurrentAddress = entry.ExceptAddr;
    request.ExceptionFlag = true;
    result = AnalysePreparedStack(FPreparedStack, request);
  } else if (exceptionEntry && FHasContext) {
    std::vector<TStackCandidate> candidates(kMaxCapturedFrames);
    const size_t count = CaptureStackFromContext(FContext, RegionEnd(FContext.Rsp), candidates);
    request.ExceptionFlag = true;
    request.ExactAddress = IsHardwareFault(FExceptionRecord, FHasRecord);
    result = AnalyseCapturedStack(std::span(candidates).first(count), request);
  } else if (captured) {
    result = AnalyseCapturedStack(*captured, request);
  } else {
    result = TraceThreadStack(entry.ThreadId, request);
  }
  entry.Stack = result.Stack;
  if (exceptionEntry && result.InnermostAddr) FExceptAddr = reinterpret_cast<const void*>(result.InnermostAddr);
  functionStart = result.FunctionStart;
  location = result.Location;
  debugInfo.insert(debugInfo.end(), result.DebugInfo.begin(), result.DebugInfo.end());
}

void TISWException::CompleteBugReport() {
  // Each step has its own guard; this one keeps a fault between them from ending the
  // thread that completes.
  RunGuarded([this] { CompleteBugReportSteps(); });
  // The please-wait box goes when the work ends, done or not.
  RunGuarded([this] { FProgressAlert->Close(); });
}

void TISWException::CompleteBugReportSteps() {
  std::vector<TThreadStack> entries;
  {
    std::lock_guard lock(FSection);
    if (!GetListThreads()) {
      size_t keep = 0;
      while (keep < FThreadStacks.size() && FThreadStacks[keep].ThreadId == FCrashedThreadId) ++keep;
      FThreadStacks.resize(keep);
    }
    entries = FThreadStacks;
  }
  // The threads stand still while they are traced: one picture of the memory serves all.
  const TTraceSeries series;
  TCallstackCrc crc;
  std::vector<std::string> debugInfo;
  // Stacks of the other threads captured while the plug-ins' texts are made; an entry
  // without one is captured when it is traced.
  std::vector<std::vector<TStackCandidate>> captures(entries.size());
  std::vector<bool> captured(entries.size());
  const auto traceEntry = [&](size_t index, uint64_t& functionStart, uint64_t& location) {
    TThreadStack& entry = entries[index];
    const bool exceptionEntry = index == 0 && entry.ExceptThread;
    TStepFault fault;
    std::u16string text;
    if (RunGuarded(
            [&] {
              CompleteThreadReport(entry, exceptionEntry, captured[index] ? &captures[index] : nullptr, functionStart,
                                   location, debugInfo);
              text = Utf8ToUtf16(entry.Stack.Text);
              InsertCreator(text, entry);
              if (entry.InnerExceptNo > 0) {
                const TInnerException& inner = FInner[static_cast<size_t>(entry.InnerExceptNo - 1)];
                text = u">> " + inner.ExceptClass + u", " + inner.ExceptMessage + u"\r\n" + text;
              }
            },
            &fault)) {
      if (index == 0) {
        crc.StartWithCrashedThread(entry.Stack.Checksum1, entry.Stack.Checksum2);
      } else {
        crc.AddThread(entry.Stack.Checksum2, entry.Stack.HasLines);
      }
    } else {
      text = InternalError("GetThreadReport", fault);
    }
    FProgressAlert->AreaDone();
    {
      std::lock_guard lock(FSection);
      if (index < FThreadStacks.size()) FThreadStacks[index].Stack = entry.Stack;
    }
    UpdateSection(entry.Title + u":", text);
  };
  const auto guardedSection = [&](const char16_t* title, const char* routine, auto compute) {
    if (FAbortCompleteThread) return;
    std::u16string text;
    TStepFault fault;
    if (!RunGuarded([&] { text = Utf8ToUtf16(compute()); }, &fault)) text = InternalError(routine, fault);
    UpdateSection(title, text);
  };

  const auto disassembly = [&](uint64_t functionStart, uint64_t location) {
    if (!GetShowDisAsm()) return;
    guardedSection(u"disassembling", "GetCleartextDisAsm", [&] {
      return FunctionDisassemblyText(functionStart, location, GetFormatDisassembly(), GetLimitDisassembly());
    });
  };

  uint64_t functionStart = 0;
  uint64_t location = 0;
  if (!entries.empty() && !FAbortCompleteThread) traceEntry(0, functionStart, location);
  // With inner exceptions the crash context's sections are the innermost one's.
  if (const CONTEXT* context = SectionsContext()) {
    if (GetShowCpuRegisters()) {
      guardedSection(u"cpu registers", "GetCpuRegisters", [&] { return ContextRegistersText(*context); });
    }
    if (GetShowStackDump()) {
      guardedSection(u"stack dump", "GetStackDump", [&] { return ContextStackDump(*context); });
    }
  }
  if (FInner.empty()) disassembly(functionStart, location);
  std::shared_ptr<TPluginWork> plugins;
  if (!FAbortCompleteThread) plugins = StartPluginTexts();
  CaptureOtherStacks(entries, captures, captured, FAbortCompleteThread);
  if (plugins) SetPluginSections(*plugins);
  // The other threads' sections are announced in batches: each announcement assembles
  // the whole report for the callbacks, and one per thread made the report's time grow
  // with the square of the threads.
  ULONGLONG batchStart = GetTickCount64();
  BeginUpdate();
  for (size_t index = 1; index < entries.size() && !FAbortCompleteThread; ++index) {
    uint64_t entryStart = 0;
    uint64_t entryLocation = 0;
    traceEntry(index, entryStart, entryLocation);
    if (entries[index].InnerExceptNo > 0 && static_cast<size_t>(entries[index].InnerExceptNo) == FInner.size()) {
      disassembly(entryStart, entryLocation);
    }
    if (GetTickCount64() - batchStart >= kSectionBatchMs) {
      EndUpdate();
      BeginUpdate();
      batchStart = GetTickCount64();
    }
  }
  EndUpdate();
  if (FAbortCompleteThread) return;

  FCallstackCrc[0] = crc.Values[0];
  FCallstackCrc[1] = crc.Values[1];
  FCallstackCrc[2] = crc.Values[2];
  BeginUpdate();
  RunGuarded([&] {
    FBugReportHeader->SetContent(u"callstack crc", CallstackCrcText(crc));
    for (const std::string& module : debugInfo) {
      const size_t bar = module.find('|');
      if (bar == std::string::npos) continue;
      FBugReportHeader->SetContent(Utf8ToUtf16(module.substr(0, bar) + ".swd"), Utf8ToUtf16(module.substr(bar + 1)));
    }
  });
  FComplete = true;
  EndUpdate();
  // Someone still holds the object (besides a completion thread's own reference): the
  // handlers waiting for the complete report learn of it now.
  const long ownReference = GetCurrentThreadId() == FCompleteTid ? 1 : 0;
  TExceptPhase postProcessing = epPostProcessing;
  if (weak_from_this().use_count() > ownReference &&
      FPhase.compare_exchange_strong(postProcessing, epCompleteReport)) {
    if (const auto fire = GetExceptionActions().FireHandlers) fire(shared_from_this());
  }
}

}  // namespace palvetta
