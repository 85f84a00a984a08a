/*
 * Builds the inner-exception chain a report shows, from throw records. FirstInnerRecord picks the
 * first cause without touching the heap. InnerExceptionsOf then follows the Inner links and turns
 * each record's class, message, optional context and prepared stack into a TInnerException.
 */
#include "crash/capture/win/inner_exceptions.h"

#include <cstring>
#include <string>

#include "base/utf.h"
#include "crash/capture/win/current_exception.h"
#include "crash/process/exception_class.h"

namespace palvetta {
namespace {

// A chain longer than this is cut: a report shows the last causes, not a whole history.
constexpr size_t kMaxInnerExceptions = 16;

std::string MessageOf(const TThrowRecord& record) {
  // A record thrown without a message shows its cleaned class name instead.
  if (!record.HasWhat) return CleanExceptMessage(ObjectClassNameOf(record.Type));
  // strnlen caps the read at kThrowMessageBytes, so an unterminated buffer is not read past its
  // end.
  return CleanExceptMessage(std::string(record.Message, strnlen(record.Message, kThrowMessageBytes)));
}

}  // namespace

const TThrowRecord* FirstInnerRecord(const void* reported, bool onCrashedThread) noexcept {
  if (const TThrowRecord* own = FindThrowRecord(reported); own && own->Inner) return own->Inner;
  if (!onCrashedThread) return nullptr;
  const void* handled = CurrentExceptionObject();
  // The exception being handled counts as a cause only when it is a different object from the
  // reported one.
  return handled && handled != reported ? InnerThrowRecord(handled) : nullptr;
}

std::vector<TInnerException> InnerExceptionsOf(const TThrowRecord* first, const void* reported) {
  std::vector<TInnerException> levels;
  const TThrowRecord* own = FindThrowRecord(reported);
  // The walk stops at the end of the chain, at the reported object's own record, or after 16
  // levels.
  for (const TThrowRecord* record = first; record && record != own && levels.size() < kMaxInnerExceptions;
       record = record->Inner) {
    TInnerException level;
    level.ExceptClass = Utf8ToUtf16(ObjectClassNameOf(record->Type));
    level.ExceptMessage = Utf8ToUtf16(WithFinalDot(MessageOf(*record)));
    if (record->HasContext) {
      level.Context = record->Context;
      level.HasContext = true;
      // The address is taken from Rip only when the throw noted a context.
      level.ExceptAddr = record->Context.Rip;
    }
    const std::span<const TPreparedEntry> prepared = PrepareThrowStack(*record);
    level.PreparedStack.assign(prepared.begin(), prepared.end());
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace palvetta
