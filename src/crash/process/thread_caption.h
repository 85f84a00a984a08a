#pragma once
// How the bug report names a thread, from what the thread-name registry holds of it.

#include <cstdint>
#include <string>
#include <string_view>

namespace palvetta {

// The name of the thread another process starts to ask for the report.
inline constexpr char16_t kTraceThreadName[] = u"Stackward - TraceProcessThread";

// The thread that takes over a stack overflow from the overflowed thread, which has no
// stack left to report it; it only waits, and no report shows it.
inline constexpr char16_t kStackOverflowRelayName[] = u"Stackward - StackOverflowRelay";

// The thread that copies the screen for a report while the report is set up; no report
// shows it.
inline constexpr char16_t kScreenShotThreadName[] = u"Stackward - ScreenShotThread";

// The reporter's exception-handling and freeze-watching threads.
bool IsReporterServiceThreadName(std::u16string_view name) noexcept;
// The reporter's own threads (and threads named "-"), which the report leaves out.
bool IsHiddenThreadName(std::u16string_view name) noexcept;

// "name ($id)" for a named thread; else "thread $id", followed by " (class)" when the
// thread's creator is known by class. Empty for a hidden thread unless raw is asked for.
std::u16string ThreadCaptionText(uint32_t threadId, std::u16string_view name, std::u16string_view className,
                                 bool raw);

}  // namespace palvetta
