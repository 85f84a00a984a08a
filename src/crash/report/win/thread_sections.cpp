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
#include "crash/report/win/sw_exception.h"
#include "crash/stack/win/stack_line_lookup.h"

namespace palvetta {

namespace {

constexpr char16_t kPendingSection[] = u">> will be calculated soon";
constexpr char16_t kPendingStack[] = u">> stack will be calculated soon";

// The title's marks of a thread whose context can be read: suspended, a priority.
bool ThreadMarks(DWORD threadId, std::u16string& title) {
  HANDLE thread = nullptr;
  const bool own = threadId == GetCurrentThreadId();
  if (own) {
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      return false;
    }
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

}  // namespace

void TISWException::AddThreadSections(std::vector<std::pair<std::u16string, std::u16string>>& sections) {
  const bool frozen = FExceptType == etFrozen;
  const TDACardinal listed = EnumProcessThreads();
  // Without a main thread given, the first the system lists is taken for it.
  const DWORD main = FMainThreadId ? FMainThreadId : listed.empty() ? GetCurrentThreadId() : listed.front();
  const std::vector<uint32_t> order = ReportThreadOrder(frozen, FCrashedThreadId, main, GetListThreads(), listed);
  const bool relAddrs = GetShowRelativeAddrs();
  const bool relLines = GetShowRelativeLines();
  std::vector<TThreadStack> entries;
  for (size_t index = 0; index < order.size(); ++index) {
    const bool exceptionEntry = !frozen && index == 0;
    TThreadStack entry;
    entry.ThreadId = order[index];
    entry.ExceptThread = exceptionEntry;
    entry.ExceptAddr = exceptionEntry ? reinterpret_cast<uint64_t>(FExceptAddr.load()) : 0;
    std::u16string content;
    TStepFault fault;
    const bool ok = RunGuarded(
        [&] {
          const bool raw = exceptionEntry || ShownReporterThread(entry.ThreadId);
          const TThreadCaption caption = ThreadCaption(entry.ThreadId, raw);
          entry.Title = caption.Caption;
          entry.CreatorAddr = caption.CreatorAddress;
          entry.CreatorThreadId = caption.CreatorThreadId;
          if (entry.Title.empty()) return;
          const std::u16string location =
              exceptionEntry ? u"\r\n" + Utf8ToUtf16(FormatStackLine(entry.ExceptAddr, relAddrs, relLines)) : u"";
          content = exceptionEntry ? u">> stack not accessible, exception location: " + location
                                   : u">> stack not accessible";
          if (!ThreadMarks(entry.ThreadId, entry.Title)) return;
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

void TISWException::CollectSections() {
  std::vector<std::pair<std::u16string, std::u16string>> sections;
  AddThreadSections(sections);
  for (const TBugReportPlugin& plugin : PluginsOfSetting(GetPropStr(sw_keys::kPlugins), true)) {
    sections.emplace_back(plugin.Name, kPendingSection);
  }
  if (GetShowCpuRegisters() && FHasContext) sections.emplace_back(u"cpu registers", kPendingSection);
  if (GetShowStackDump() && FHasContext) sections.emplace_back(u"stack dump", kPendingSection);
  if (GetShowDisAsm() && DisassembleFunctionHook) sections.emplace_back(u"disassembling", kPendingSection);
  FBugReportSections->Lock();
  for (const auto& [title, content] : sections) FBugReportSections->SetContent(title, content);
  FBugReportSections->Unlock();
}

}  // namespace palvetta
