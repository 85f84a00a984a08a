#include "support/bench_summary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace palvetta::testing {
namespace {

// Repetitions of one benchmark, each its CPU time in milliseconds and its counters.
struct TRepetition {
  double Time;
  std::map<std::string, double> Counters;
};

void AddRuns(TBenchSummary& summary, const std::string& name, int64_t family,
             const std::vector<TRepetition>& repetitions) {
  for (const TRepetition& repetition : repetitions) {
    summary.Add({.Name = name, .Family = family, .CpuTime = repetition.Time, .Unit = "ms",
                 .Counters = repetition.Counters});
  }
}

// The first line of the text that starts with the prefix; empty when there is none.
std::string LineStartingWith(const std::string& text, const std::string& prefix) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, prefix.size(), prefix) == 0) return text.substr(start, end - start);
    start = end + 1;
  }
  return {};
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A benchmark that counts both items and bytes gets the median and range of each on its
// own: mixed in one list they gave a median between the two and a range from the smallest
// item rate to the largest byte rate.
TEST(BenchSummary, EachRateHasItsOwnMedianAndRange) {
  const struct {
    const char* What;
    std::vector<TRepetition> Repetitions;
    std::vector<std::string> Figures;  // each in the benchmark's line
    int Rates;  // shown, no other
  } cases[] = {
      {"items and bytes",
       {{9.1, {{"items_per_second", 1.1e6}, {"bytes_per_second", 165e6}, {"out_bytes", 1500}}},
        {9.4, {{"items_per_second", 1.0e6}, {"bytes_per_second", 160e6}, {"out_bytes", 1500}}},
        {8.8, {{"items_per_second", 1.2e6}, {"bytes_per_second", 170e6}, {"out_bytes", 1500}}}},
       {"1.1M/s  [1M .. 1.2M/s]", "165MB/s  [160M .. 170MB/s]", "out_bytes=1500", "(3 runs)"},
       2},
      {"bytes alone",
       {{2.0, {{"bytes_per_second", 50e6}}}, {2.2, {{"bytes_per_second", 45e6}}}},
       {"47.5MB/s  [45M .. 50MB/s]", "(2 runs)"},
       1},
      {"items alone",
       {{2.0, {{"items_per_second", 4000}}}, {2.2, {{"items_per_second", 3000}}}, {2.1, {{"items_per_second", 3500}}}},
       {"3.5k/s  [3k .. 4k/s]", "(3 runs)"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TBenchSummary summary;
    AddRuns(summary, "BM_Make/1000", 0, c.Repetitions);
    const std::string line = LineStartingWith(summary.Text(), "BM_Make/1000 ");
    for (const std::string& figure : c.Figures) EXPECT_NE(line.find(figure), std::string::npos) << line;
    EXPECT_EQ(Occurrences(line, "/s  ["), c.Rates) << line;
  }
}

// Ours against another member of its group: the median of one rate over the median of
// the same rate, or the median time the other way round when there is no rate.
TEST(BenchSummary, OursSpeedRelativeToTheOthersOfItsGroup) {
  TBenchSummary summary;
  AddRuns(summary, "Load/ours", 0,
          {{1, {{"items_per_second", 1.9e6}, {"bytes_per_second", 190e6}}},
           {1, {{"items_per_second", 2.0e6}, {"bytes_per_second", 200e6}}},
           {1, {{"items_per_second", 2.1e6}, {"bytes_per_second", 210e6}}}});
  AddRuns(summary, "Load/expat", 1,
          {{2, {{"items_per_second", 0.9e6}, {"bytes_per_second", 90e6}}},
           {2, {{"items_per_second", 1.0e6}, {"bytes_per_second", 100e6}}},
           {2, {{"items_per_second", 1.5e6}, {"bytes_per_second", 150e6}}}});
  AddRuns(summary, "Decode/ours", 2, {{10, {}}, {12, {}}, {11, {}}});
  AddRuns(summary, "Decode/capstone", 3, {{30, {}}, {33, {}}, {40, {}}});
  const std::string text = summary.Text();
  const struct {
    const char* Ours;
    const char* Ratio;  // and the other
  } cases[] = {
      {"  Load/ours ", "2.00x Load/expat"},
      {"  Decode/ours ", "3.00x Decode/capstone"},
  };
  for (const auto& c : cases) {
    const std::string line = LineStartingWith(text, c.Ours);
    EXPECT_NE(line.find(c.Ratio), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace palvetta::testing
