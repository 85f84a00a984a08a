/*
 * Decides which threads the report hides: the reporter's own, by their fixed names, and those
 * named "-". For the others it formats a caption from the id, the name and the creator's class.
 */
#include "crash/process/thread_caption.h"

#include <array>

#include "base/number_text.h"

namespace palvetta {
namespace {

constexpr std::array<std::u16string_view, 2> kServiceNames = {
    u"Stackward - AntiFreezeThread",
    u"Stackward - HandleExceptionThread",
};

}  // namespace

bool IsReporterServiceThreadName(std::u16string_view name) noexcept {
  for (const auto service : kServiceNames) {
    if (name == service) return true;
  }
  return false;
}

bool IsHiddenThreadName(std::u16string_view name) noexcept {
  return name == u"-" || name == kTraceThreadName || name == kStackOverflowRelayName ||
         name == kScreenShotThreadName || IsReporterServiceThreadName(name);
}

std::u16string ThreadCaptionText(uint32_t threadId, std::u16string_view name, std::u16string_view className,
                                 bool raw) {
  // raw skips the hiding, so a caller listing every thread still gets a caption for the reporter's
  // own.
  if (!raw && IsHiddenThreadName(name)) return {};
  const std::u16string id = CardToHexPadW(threadId);
  // A real name wins over the class, and "-" counts as no name. For example, name "-" with class
  // "TWorker" gives "thread " followed by the hex id and " (TWorker)".
  if (!name.empty() && name != u"-") return std::u16string(name) + u" (" + id + u")";
  std::u16string caption = u"thread " + id;
  if (!className.empty()) caption += u" (" + std::u16string(className) + u")";
  return caption;
}

}  // namespace palvetta
