#pragma once
// The process's record of its last 10 exception times, which the automatic actions
// judge (auto_action.h). A restarted instance takes over its predecessor's record, so
// that exceptions count across restarts.

#include <cstdint>

#include "crash/process/auto_action.h"

namespace palvetta {

TExceptionTimes ProcessExceptionTimes();
void SetProcessExceptionTimes(const TExceptionTimes& times);
// Moves the record one place back and makes now the newest time.
void NoteExceptionTime(int64_t now);

}  // namespace palvetta
