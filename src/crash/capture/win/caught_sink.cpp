/*
 * Keeps the single hook callback in an atomic, so hooks on any thread read it without locking.
 */
#include "crash/capture/win/caught_sink.h"

#include <atomic>

namespace palvetta {
namespace {

std::atomic<TCaughtExceptionSink> gSink{nullptr};

}  // namespace

void SetCaughtExceptionSink(TCaughtExceptionSink sink) noexcept { gSink.store(sink); }

bool PassCaughtException(const TCaughtException& caught) noexcept {
  // Loaded once, so a sink cleared meanwhile still gets this call.
  const TCaughtExceptionSink sink = gSink.load();
  if (!sink) return false;
  sink(caught);
  return true;
}

}  // namespace palvetta
