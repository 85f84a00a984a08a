#pragma once
// The table the benchmark programs print at their end (bench_main.cpp), made from the
// repetitions the benchmark library reports: one line per benchmark with the median and
// range of its CPU time per iteration and of each of its rates (items and bytes per
// second), and beside them its other counters (the sizes it made) as its last run set
// them; then, for each group of benchmarks named "GROUP/ours..." and "GROUP/other", ours'
// speed relative to each other one (median rate over median rate of the same counter;
// time when they share no rate).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace palvetta::testing {

// One repetition of one benchmark.
struct TBenchRun {
  std::string Name = {};
  int64_t Family = 0;     // the registration order
  int64_t Instance = 0;
  double CpuTime = 0;     // per iteration, in Unit
  std::string Unit = {};  // "ns", "ms", ...
  std::map<std::string, double> Counters = {};  // rates (items_per_second, bytes_per_second) and sizes
  std::string Error = {};  // the benchmark's own, when it failed
};

class TBenchSummary {
 public:
  void Add(const TBenchRun& run);
  // In the order the benchmarks were registered, not the random one they ran in.
  std::string Text() const;

 private:
  struct TSeries {
    std::vector<double> Times;
    // Each rate counter's own values (items and bytes per second), by the counter's name.
    std::map<std::string, std::vector<double>> Rates;
    std::map<std::string, double> Counters;  // every other counter, as the last run set it
    std::string Unit;
    std::string Error;
    int64_t Family = 0;
    int64_t Instance = 0;
  };

  static std::string SeriesLine(const std::string& name, const TSeries& series);
  std::string Ratios(const std::vector<std::string>& order) const;
  static double Speed(const TSeries& series, const TSeries& other);

  std::map<std::string, TSeries> FSeries;
};

}  // namespace palvetta::testing
