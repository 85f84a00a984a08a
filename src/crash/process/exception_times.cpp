/*
 * Keeps the process's exception-time record in one global behind a mutex, so that reading it,
 * replacing it and adding a time from any thread always work on a whole record.
 */
#include "crash/process/exception_times.h"

#include <algorithm>
#include <mutex>

namespace palvetta {
namespace {

std::mutex gLock;
TExceptionTimes gTimes{};

}  // namespace

TExceptionTimes ProcessExceptionTimes() {
  const std::lock_guard<std::mutex> guard(gLock);
  return gTimes;
}

void SetProcessExceptionTimes(const TExceptionTimes& times) {
  const std::lock_guard<std::mutex> guard(gLock);
  gTimes = times;
}

void NoteExceptionTime(int64_t now) {
  const std::lock_guard<std::mutex> guard(gLock);
  // Shifts every time one place towards the end, so the oldest falls off; the newest then takes
  // the freed front place.
  std::copy_backward(gTimes.begin(), gTimes.end() - 1, gTimes.end());
  gTimes.front() = now;
}

}  // namespace palvetta
