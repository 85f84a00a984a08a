#pragma once
// The inner exceptions of a caught exception, as its report shows them.

#include <vector>

#include "crash/capture/win/throw_records.h"
#include "crash/report/win/inner_exception.h"

namespace palvetta {

// The first inner exception's record: the one the reported object's throw noted, else
// (on the crashed thread itself) the exception being handled there when the reported one
// was raised. nullptr: none. No heap: it runs on the crashed thread.
const TThrowRecord* FirstInnerRecord(const void* reported, bool onCrashedThread) noexcept;

// The chain from that record, the first level first, up to the reported exception's own
// record should the chain lead back to it.
std::vector<TInnerException> InnerExceptionsOf(const TThrowRecord* first, const void* reported);

}  // namespace palvetta
