#include "crash/stack/win/thread_stack.h"

#include <winternl.h>

#include <mutex>
#include <vector>

#include "crash/disasm/win/loaded_modules.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/process_facts.h"
#include "crash/stack/cached_reader.h"
#include "crash/stack/win/loaded_module_source.h"
#include "crash/stack/win/stack_line_lookup.h"
#include "crash/stack/win/stack_walk.h"
#include "crash/symbols/win/map_cache.h"

namespace palvetta {
namespace {

// The system's record of a thread, as NtQueryInformationThread fills it for class 0.
struct TThreadBasicInformation {
  LONG ExitStatus;
  void* TebBaseAddress;
  void* ClientIdProcess;
  void* ClientIdThread;
  ULONG_PTR AffinityMask;
  LONG Priority;
  LONG BasePriority;
};

// A capture keeps this many frames; of a deeper stack, both ends (frame_keeper.h).
constexpr size_t kMaxFrames = 1024;
// How long a capture waits for the loader lock before it walks without holding it.
constexpr DWORD kLoaderLockWaitMs = 250;

// Whether the thread owns the loader lock (x64 process environment block): then the
// function-table lookup, which may take it, must not run while the thread is suspended.
bool HoldsLoaderLock(DWORD threadId) noexcept {
  constexpr size_t kLoaderLock = 0x110;
  const auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
  const RTL_CRITICAL_SECTION* lock = nullptr;
  if (peb == nullptr || !SafeReadMemory(reinterpret_cast<uintptr_t>(peb + kLoaderLock), &lock, sizeof lock, nullptr) ||
      lock == nullptr)
    return false;
  HANDLE owner = nullptr;
  if (!SafeReadMemory(reinterpret_cast<uintptr_t>(&lock->OwningThread), &owner, sizeof owner, nullptr)) return false;
  return reinterpret_cast<uintptr_t>(owner) == threadId;
}

}  // namespace

bool ThreadStackBounds(HANDLE thread, uint64_t& base, uint64_t& limit) noexcept {
  NT_TIB tib;
  if (thread == GetCurrentThread() || GetThreadId(thread) == GetCurrentThreadId()) {
    tib = *reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
  } else {
    // Linked, not looked up: a lookup may need the loader lock, which the thread may hold.
    TThreadBasicInformation info{};
    if (NtQueryInformationThread(thread, static_cast<THREADINFOCLASS>(0), &info, sizeof info, nullptr) != 0 ||
        info.TebBaseAddress == nullptr ||
        !SafeReadMemory(reinterpret_cast<uintptr_t>(info.TebBaseAddress), &tib, sizeof tib, nullptr))
      return false;
  }
  base = reinterpret_cast<uint64_t>(tib.StackBase);
  limit = reinterpret_cast<uint64_t>(tib.StackLimit);
  return base != 0;
}

uint64_t ThreadStackBase(HANDLE thread) noexcept {
  uint64_t base = 0;
  uint64_t limit = 0;
  return ThreadStackBounds(thread, base, limit) ? base : 0;
}

size_t CaptureStackFromContext(const CONTEXT& context, uint64_t stackBase, std::span<TStackCandidate> out,
                               bool unwind) noexcept {
  const TSafeReader reader;
  const TImageCodeRanges code;
  return WalkStack(context, {context.Rsp, stackBase}, reader, code, out, unwind);
}

__attribute__((noinline)) size_t CaptureCurrentStack(std::span<TStackCandidate> out) noexcept {
  CONTEXT context;
  RtlCaptureContext(&context);
  const size_t count = CaptureStackFromContext(context, ThreadStackBase(GetCurrentThread()), out);
  // The innermost frame is this function's own; the caller's call of it is the next one.
  if (count > 1) {
    out[count - 2].Anchor = true;
    out[count - 1].Valid = false;
  }
  return count;
}

size_t CaptureThreadStack(HANDLE thread, std::span<TStackCandidate> out, bool inSeries) noexcept {
  if (GetThreadId(thread) == GetCurrentThreadId()) return CaptureCurrentStack(out);
  const uint64_t stackBase = ThreadStackBase(thread);
  if (stackBase == 0) return 0;
  // One capture at a time: two threads that suspended each other would never resume.
  static SRWLOCK captureLock = SRWLOCK_INIT;
  AcquireSRWLockExclusive(&captureLock);
  // The walk's function-table lookups may need the loader lock while the thread is
  // suspended. Held from before, it keeps every other thread (the reporter's own, which
  // make other parts of the report meanwhile, among them) out of the loader, where one
  // could wait for a lock the suspended thread holds and never let the walk go on. For a
  // thread that holds it itself there is no use waiting: that one is only scanned.
  TLoaderLockHold loader;
  if (!loader.Take(0) && !HoldsLoaderLock(GetThreadId(thread))) loader.Take(kLoaderLockWaitMs);
  if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
    ReleaseSRWLockExclusive(&captureLock);
    return 0;
  }
  CONTEXT context{};
  context.ContextFlags = CONTEXT_FULL;
  size_t count = 0;
  if (GetThreadContext(thread, &context)) {
    // Page copies make the scan's many small reads cheap; kept in static storage, as
    // nothing may be allocated while the thread is suspended, and used under the lock.
    static const TSafeReader memory;
    static TFixedCachedReader pages(memory);
    const TImageCodeRanges code;
    if (inSeries) {
      pages.ResetKeepingCode(code);
    } else {
      pages.Reset();
    }
    const bool unwind = loader.Held() || !HoldsLoaderLock(GetThreadId(thread));
    count = WalkStack(context, {context.Rsp, stackBase}, pages, code, out, unwind);
  }
  ResumeThread(thread);
  ReleaseSRWLockExclusive(&captureLock);
  return count;
}

namespace {

// The process's one tracer: its caches live as long as the process.
std::mutex& TracerLock() {
  static std::mutex lock;
  return lock;
}
TStackTracer& ProcessTracer() {
  static TStackTracer tracer;
  return tracer;
}

// The running series: its thread, and the picture of the memory its traces share (taken
// at its first trace). Used under the tracer's lock.
struct TSeriesState {
  DWORD Thread = 0;
  bool Taken = false;
  TDATryRead Snapshot;
};
TSeriesState& Series() {
  static TSeriesState series;
  return series;
}

// Runs the process's tracer over the request's candidates, reading this process's memory.
TTraceResult AnalyseInThisProcess(TTraceRequest& request) {
  if (!request.FormatLine) {
    const TStackLineOptions lines = request.Lines;
    request.FormatLine = [lines](uint64_t address) {
      return FormatStackLine(address, lines.ShowRelativeAddrs, lines.ShowRelativeLines);
    };
  }
  const std::lock_guard<std::mutex> guard(TracerLock());
  TSeriesState& series = Series();
  const bool inSeries = series.Thread == GetCurrentThreadId();
  TDATryRead own;
  if (!inSeries || !series.Taken) {
    // Each module's file is checked once in this trace (or series), not at every lookup
    // of a line.
    RecheckModuleFiles();
    own = SnapshotReadableAreas();
  }
  if (inSeries && !series.Taken) {
    series.Snapshot.swap(own);
    series.Taken = true;
  }
  const TSafeReader safe(inSeries ? &series.Snapshot : &own);
  const TCachedReader reader(safe);
  const TLoadedModules facts;
  const TLoadedModuleSource modules;
  TTraceResult result = ProcessTracer().Trace(request, {&reader, &facts, &modules});
  FreeSnapshot(own);
  return result;
}

}  // namespace

TTraceSeries::TTraceSeries() {
  const std::lock_guard<std::mutex> guard(TracerLock());
  TSeriesState& series = Series();
  series.Thread = GetCurrentThreadId();
  series.Taken = false;
}

TTraceSeries::~TTraceSeries() {
  const std::lock_guard<std::mutex> guard(TracerLock());
  TSeriesState& series = Series();
  series.Thread = 0;
  series.Taken = false;
  FreeSnapshot(series.Snapshot);
}

TTraceResult AnalyseCapturedStack(std::span<const TStackCandidate> captured, TTraceRequest request) {
  size_t last = captured.size();
  while (last > 0 && !captured[last - 1].Valid) --last;
  if (last == 0) return {};
  // The capture's innermost candidate is its current address; a current-thread capture ends
  // with an anchor of its caller instead, which stays a frame.
  if (captured[last - 1].Slot == 0 && !request.NoCurrentAddress) {
    request.CurrentAddress = captured[last - 1].AfterInstr;
    request.Collected = captured.first(last - 1);
  } else {
    request.NoCurrentAddress = true;
    request.Collected = captured.first(last);
  }
  return AnalyseInThisProcess(request);
}

TTraceResult AnalysePreparedStack(std::span<const TPreparedEntry> prepared, TTraceRequest request) {
  std::vector<TStackCandidate> candidates;
  candidates.reserve(prepared.size());
  for (const TPreparedEntry& entry : prepared) {
    TStackCandidate candidate;
    candidate.Slot = 1;
    candidate.AfterInstr = entry.Address;
    candidate.Anchor = entry.FrameSlot;
    candidates.push_back(candidate);
  }
  request.Collected = candidates;
  request.FromPreparedStack = true;
  return AnalyseInThisProcess(request);
}

size_t CaptureThreadStackById(DWORD threadId, std::span<TStackCandidate> out, bool inSeries) noexcept {
  if (threadId == GetCurrentThreadId()) return 0;
  const TScopedKernelHandle thread =
      OpenThreadById(threadId, THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION);
  return thread ? CaptureThreadStack(thread.Get(), out, inSeries) : 0;
}

TTraceResult TraceThreadStack(DWORD threadId, const TTraceRequest& request) {
  std::vector<TStackCandidate> candidates(kMaxFrames);
  // The own stack is captured here, so that it starts at this function's caller.
  const size_t count = threadId == GetCurrentThreadId() ? CaptureCurrentStack(candidates)
                                                         : CaptureThreadStackById(threadId, candidates);
  return AnalyseCapturedStack(std::span(candidates).first(count), request);
}

TStackText TraceThreadStack(DWORD threadId, const TStackLineOptions& options) {
  TTraceRequest request;
  request.Lines = options;
  return TraceThreadStack(threadId, request).Stack;
}

void ClearStackTracerCaches() {
  const std::lock_guard<std::mutex> guard(TracerLock());
  ProcessTracer().Clear();
}

}  // namespace palvetta
