/*
 * Starts Google Benchmark with default options (nine repetitions, random interleaving) placed
 * ahead of the command line's own. Unless the command line names a format, every run goes through
 * TRangeReporter, which feeds a TBenchSummary and prints its table on stdout once all benchmarks
 * have run.
 */
#include "support/bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/bench_summary.h"

namespace palvetta::testing {
namespace {

constexpr const char* kDefaultOptions[] = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true"};

// Collects the repetitions of each benchmark and prints their summary at the end.
class TRangeReporter : public benchmark::ConsoleReporter {
 public:
  // Called once per benchmark as its results arrive; each run kept becomes one TBenchRun in the
  // shared summary.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only single repetitions are kept, not the library's own aggregates, so each repetition
      // counts once in the medians and ranges.
      if (run.run_type != Run::RT_Iteration) continue;
      TBenchRun taken{.Name = run.benchmark_name(),
                      .Family = run.family_index,
                      .Instance = run.per_family_instance_index,
                      .CpuTime = run.GetAdjustedCPUTime(),
                      .Unit = benchmark::GetTimeUnitString(run.time_unit),
                      .Error = run.error_occurred ? run.error_message : std::string()};
      for (const auto& [counter, value] : run.counters) taken.Counters[counter] = value.value;
      FSummary.Add(taken);
    }
    // One dot per report on stderr shows progress and leaves stdout to the table alone.
    std::fputc('.', stderr);
  }

  void Finalize() override {
    std::fputc('\n', stderr);
    std::fputs(FSummary.Text().c_str(), stdout);
  }

 private:
  TBenchSummary FSummary;
};

}  // namespace

int RunBenchmarks(int argc, char** argv) {
  // The defaults first: the command line's own options come later and win.
  std::vector<char*> arguments{argv[0]};
  for (const char* option : kDefaultOptions) arguments.push_back(const_cast<char*>(option));
  bool ownFormat = false;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(argv[i]);
    // Any --benchmark_format option hands reporting back to the library's own reporter and drops
    // the summary table.
    ownFormat = ownFormat || std::string_view(argv[i]).starts_with("--benchmark_format");
  }
  int count = static_cast<int>(arguments.size());
  // The null entry ends the array as argv does; count leaves it out.
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  // Initialize removes the options it knows from the array, so anything left in it makes the
  // program end with 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  if (ownFormat) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    TRangeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace palvetta::testing
