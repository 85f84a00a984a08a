// One run of the cost of a caught C++ exception, built twice: throw_cost_bench links the
// capture library (its wrapped __cxa_throw notes every throw) and starts the reporter with
// the shipped settings; throw_cost_bench_plain is the same loop without either. Each
// throws and catches a std::runtime_error many times, a few frames below its catch, in a
// stack a few dozen frames deep, as a program's handler sits below its message loop.
// scripts/bench_reporter.sh runs the two in turn. Prints
// "throw_us=<microseconds per throw>"; exit code 0 when every throw was caught (and, with
// the reporter, the warm-up's throws were noted).
//
//   throw_cost_bench[_plain] [THROWS]   (default 20000)

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef PALVETTA_THROW_BENCH_REPORTER
#include "crash/capture/win/crash_reporter.h"
#include "crash/capture/win/current_exception.h"
#include "crash/capture/win/throw_records.h"
#endif

namespace {

constexpr int kOuterFrames = 24;   // between the program's entry and the catch
constexpr int kInnerFrames = 3;    // between the catch and the throw
constexpr int kWarmUpThrows = 200;  // the first throws load and settle what later ones reuse

volatile int gSink = 0;

__attribute__((noinline)) void ThrowBelow(int frames) {
  volatile char local[64];
  local[0] = static_cast<char>(frames);
  if (frames > 0) {
    ThrowBelow(frames - 1);
    gSink = gSink + local[0];
    return;
  }
  throw std::runtime_error("the value is out of range");
}

// Whether the reporter noted the exception being handled; always true without it.
bool Noted() {
#ifdef PALVETTA_THROW_BENCH_REPORTER
  return palvetta::FindThrowRecord(palvetta::CurrentExceptionObject()) != nullptr;
#else
  return true;
#endif
}

// The number of throws caught (and noted, when asked: only outside the timed loop, which
// is then the same in both programs).
int ThrowAndCatch(int throws, bool checkNoted) {
  int caught = 0;
  for (int i = 0; i < throws; ++i) {
    try {
      ThrowBelow(kInnerFrames);
    } catch (const std::runtime_error&) {
      if (!checkNoted || Noted()) ++caught;
    }
  }
  return caught;
}

struct TResult {
  double MicrosecondsPerThrow;
  bool AllCaught;
};

// Down kOuterFrames frames, each with locals of its own, then the timed loop.
__attribute__((noinline)) TResult Measure(int frames, int throws) {
  volatile char local[256];
  local[0] = static_cast<char>(frames);
  if (frames > 0) {
    const TResult result = Measure(frames - 1, throws);
    gSink = gSink + local[0];
    return result;
  }
  const bool warm = ThrowAndCatch(kWarmUpThrows, true) == kWarmUpThrows;
  const auto start = std::chrono::steady_clock::now();
  const int caught = ThrowAndCatch(throws, false);
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count() / throws, warm && caught == throws};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
#ifdef PALVETTA_THROW_BENCH_REPORTER
  palvetta::TCrashReporterScope reporter;
#endif
  const int throws = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 20000;
  if (throws <= 0) return 2;
  const TResult result = Measure(kOuterFrames, throws);
  if (!result.AllCaught) {
    std::fprintf(stderr, "a throw was not caught, or not noted by the reporter\n");
    return 1;
  }
  std::printf("throw_us=%.3f\n", result.MicrosecondsPerThrow);
  return 0;
}
