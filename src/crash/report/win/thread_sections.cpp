// The report's sections as placeholders, set up quickly so that the report can be shown
// at once: one per thread (the exception's first), then the crash context's sections.
// The completion fills them in.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "base/win/kernel_handles.h"
#include "crash/disasm/function_listing.h"
#include "crash/process/thread_caption.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/thread_names.h"
#include "crash/report/report_plugins.h"
#include "crash/report/thread_order.h"
#include "crash/report/trace_mark.h"
#include "crash/report/win/context_sections.h"
#include "crash/report/win/sw_exception.h"
#include "crash/stack/win/stack_line_lookup.h"
#include "crash/stack/win/thread_stack.h"

namespace palvetta {

namespace {

constexpr char16_t kPendingSection[] = u">> will be calculated soon";
constexpr char16_t kPendingStack[] = u">> stack will be calculated soon";

// The title's marks of a thread whose context can be read: suspended, a priority; and
// how far its stack reaches down (0: not known). The thread's context is not read here:
// waiting for a thread to stop costs more than all the rest, and the completion stops
// it again to trace it.
bool ThreadMarks(DWORD threadId, std::u16string& title, uint64_t& stackPointer) {
  HANDLE thread = nullptr;
  const bool own = threadId == GetCurrentThreadId();
  if (own) {
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      return false;
    }
    stackPointer = reinterpret_cast<uint64_t>(__builtin_frame_address(0));
  } else {
    thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, threadId);
    if (!thread) thread = OpenThread(THREAD_GET_CONTEXT, FALSE, threadId);
    if (!thread) return false;
  }
  const TScopedKernelHandle handle(thread);
  if (!own) {
    const DWORD count = SuspendThread(thread);
    if (count != static_cast<DWORD>(-1)) {
      ResumeThread(thread);
      if (count > 0) title += u" <suspended>";
    }
    uint64_t base = 0;
    if (!ThreadStackBounds(thread, base, stackPointer)) stackPointer = 0;
  }
  const int priority = GetThreadPriority(thread);
  if (priority != 0 && priority != THREAD_PRIORITY_ERROR_RETURN) {
    title += u" <priority:" + Utf8ToUtf16(std::to_string(priority)) + u">";
  }
  return true;
}

// A trace request's report shows the reporter's exception-handling and freeze-watching
// threads, which any other report leaves out (trace_mark.h).
bool ShownReporterThread(DWORD threadId) {
  return InTraceReport() && IsReporterServiceThreadName(RegisteredThreadName(threadId));
}

// The weight of a thread's trace in the please-wait box: its stack's size.
int64_t TraceWeight(uint64_t stackPointer) {
  const uint64_t end = stackPointer ? RegionEnd(stackPointer) : 0;
  const uint64_t size = end > stackPointer ? end - stackPointer : 1;
  return static_cast<int64_t>(size) * 100;
}

// One section to set up: a thread, or a level of the crashed thread's inner exceptions.
struct TPlannedThread {
  DWORD ThreadId;
  bool ExceptionEntry;
  int InnerExceptNo;
};

}  // namespace

void TISWException::AddThreadSections(std::vector<std::pair<std::u16string, std::u16string>>& sections) {
  const bool frozen = FExceptType == etFrozen;
  const TDACardinal listed = EnumProcessThreads();
  // Without a main thread given, the first the system lists is taken for it.
  const DWORD main = FMainThreadId ? FMainThreadId : listed.empty() ? GetCurrentThreadId() : listed.front();
  const std::vector<uint32_t> order = ReportThreadOrder(frozen, FCrashedThreadId, main, GetListThreads(), listed);
  std::vector<TPlannedThread> planned;
  for (size_t index = 0; index < order.size(); ++index) {
    const bool exceptionEntry = !frozen && index == 0;
    planned.push_back({order[index], exceptionEntry, 0});
    if (!exceptionEntry) continue;
    for (size_t level = 1; level <= FInner.size(); ++level) planned.push_back({order[index], true, static_cast<int>(level)});
  }
  const bool relAddrs = GetShowRelativeAddrs();
  const bool relLines = GetShowRelativeLines();
  const std::u16string waitText = GetPleaseWaitText();
  std::vector<TThreadStack> entries;
  for (const TPlannedThread& plan : planned) {
    const TInnerException* inner = plan.InnerExceptNo > 0 ? &FInner[static_cast<size_t>(plan.InnerExceptNo - 1)] : nullptr;
    TThreadStack entry;
    entry.ThreadId = plan.ThreadId;
    entry.ExceptThread = plan.ExceptionEntry;
    entry.InnerExceptNo = plan.InnerExceptNo;
    entry.ExceptAddr = inner ? inner->ExceptAddr : plan.ExceptionEntry ? reinterpret_cast<uint64_t>(FExceptAddr.load()) : 0;
    std::u16string content;
    TStepFault fault;
    const bool ok = RunGuarded(
        [&] {
          const bool raw = plan.ExceptionEntry || ShownReporterThread(entry.ThreadId);
          const TThreadCaption caption = ThreadCaption(entry.ThreadId, raw);
          entry.Title = caption.Caption;
          entry.CreatorAddr = caption.CreatorAddress;
          entry.CreatorThreadId = caption.CreatorThreadId;
          if (entry.Title.empty()) return;
          if (inner) entry.Title += u", inner exception level " + Utf8ToUtf16(std::to_string(plan.InnerExceptNo));
          const std::u16string innerLine = inner ? u">> " + inner->ExceptClass + u", " + inner->ExceptMessage + u"\r\n" : u"";
          const std::u16string location =
              plan.ExceptionEntry ? u"\r\n" + Utf8ToUtf16(FormatStackLine(entry.ExceptAddr, relAddrs, relLines)) : u"";
          content = innerLine + (plan.ExceptionEntry ? u">> stack not accessible, exception location: " + location
                                                     : u">> stack not accessible");
          uint64_t stackPointer = 0;
          if (!ThreadMarks(entry.ThreadId, entry.Title, stackPointer)) return;
          if (inner && inner->HasContext) {
            stackPointer = inner->Context.Rsp;
          } else if (plan.ExceptionEntry) {
            stackPointer = FHasContext ? FContext.Rsp : FCurrentEsp;
          }
          FProgressAlert->AddArea(TraceWeight(stackPointer), waitText);
          content = Utf8ToUtf16(FormatStackLine(entry.ExceptAddr, relAddrs, relLines)) + u"\r\n" + kPendingStack;
          entries.push_back(entry);
        },
        &fault);
    if (entry.Title.empty()) continue;
    if (!ok) content = InternalError("GetThreadStack", fault);
    sections.emplace_back(entry.Title + u":", content);
  }
  std::lock_guard lock(FSection);
  FThreadStacks = std::move(entries);
}

const CONTEXT* TISWException::SectionsContext() const noexcept {
  if (FInner.empty()) return FHasContext ? &FContext : nullptr;
  return FInner.back().HasContext ? &FInner.back().Context : nullptr;
}

void TISWException::CollectSections() {
  std::vector<std::pair<std::u16string, std::u16string>> sections;
  AddThreadSections(sections);
  for (const TBugReportPlugin& plugin : PluginsOfSetting(GetPropStr(sw_keys::kPlugins), true)) {
    sections.emplace_back(plugin.Name, kPendingSection);
  }
  if (GetShowCpuRegisters() && SectionsContext()) sections.emplace_back(u"cpu registers", kPendingSection);
  if (GetShowStackDump() && SectionsContext()) sections.emplace_back(u"stack dump", kPendingSection);
  if (GetShowDisAsm() && DisassembleFunctionHook) sections.emplace_back(u"disassembling", kPendingSection);
  FBugReportSections->Lock();
  for (const auto& [title, content] : sections) FBugReportSections->SetContent(title, content);
  FBugReportSections->Unlock();
}

}  // namespace palvetta
