// How the cost of generating a batch file in memory grows with the size of the project:
// of the realistic mix, and of items of every class.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "bench_project.h"
#include "model/batch_generator.h"
#include "support/bench_main.h"

namespace palvetta {
namespace {

using TProjectMaker = std::unique_ptr<TProject> (*)(int itemCount);

// Each project is built once, outside any timing, however often the benchmark is entered.
TProject& ProjectOfSize(TProjectMaker make, int itemCount) {
  static std::map<std::pair<TProjectMaker, int>, std::unique_ptr<TProject>> projects;
  auto& slot = projects[{make, itemCount}];
  if (!slot) slot = make(itemCount);
  return *slot;
}

// Makes the batch text of the project again and again; the first run, untimed, gives the
// text, which must hold each of the expected parts.
void MeasureMaking(benchmark::State& state, TProject& project,
                   std::initializer_list<const char*> expected) {
  TBatchGenerator generator;
  generator.Project = &project;
  generator.MakeBatchFile();
  const std::string& first = generator.CreatedFiles().Items(0).Stream;
  for (const char* part : expected) {
    if (first.find(part) == std::string::npos) {
      state.SkipWithError((std::string("generated text lacks ") + part).c_str());
      return;
    }
  }
  const size_t bytesPerRun = first.size();

  for (auto _ : state) {
    generator.MakeBatchFile();
    benchmark::DoNotOptimize(generator.CreatedFiles().Items(0).Stream.data());
    benchmark::ClobberMemory();
  }

  const int itemCount = project.Count();
  state.SetComplexityN(itemCount);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * itemCount);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerRun));
  state.counters["out_bytes"] = static_cast<double>(bytesPerRun);
}

// The realistic mix: the parts prove it takes the paths it is meant to measure.
void BM_MakeBatchFileInMemory(benchmark::State& state) {
  MeasureMaking(state, ProjectOfSize(testing::MakeBenchProject, static_cast<int>(state.range(0))),
                {"COPY %1\\file_0.txt %2\\file_0.txt", "ECHO Mode is %4, stamp %5",
                 "SET KWJ_PARAM_Source=%1", ":USAGEHINT", "KWJ_DATEORDER=",
                 "> \"C:\\Build Logs\\copy.log\"", ":Sub_0"});
}

// Items of every class in turn, their dispatchers calling real subroutines.
void BM_MakeEveryKindInMemory(benchmark::State& state) {
  MeasureMaking(state, ProjectOfSize(testing::MakeEveryKindProject, static_cast<int>(state.range(0))),
                {"CALL :Sub_0", "GOTO :Step_0"});
}

BENCHMARK(BM_MakeBatchFileInMemory)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_MakeEveryKindInMemory)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace palvetta

int main(int argc, char** argv) { return palvetta::testing::RunBenchmarks(argc, argv); }
