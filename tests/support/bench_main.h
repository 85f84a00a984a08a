#pragma once
// The main program of the Google Benchmark programs: every benchmark repeated (9 times
// unless --benchmark_repetitions says otherwise) with the repetitions of all benchmarks
// interleaved in random order, so that a slow spell of a shared machine hits them alike.
// Unless another format is asked for, it prints the medians and ranges of
// bench_summary.h.

namespace palvetta::testing {

int RunBenchmarks(int argc, char** argv);

}  // namespace palvetta::testing
