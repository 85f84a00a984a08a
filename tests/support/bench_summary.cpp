/*
 * Gathers benchmark repetitions by name into series and renders them as a table. Add files each
 * repetition under its name; Text sorts the names into registration order, writes one SeriesLine
 * per name and appends the Ratios of each "ours" benchmark against the others of its group.
 * Medians and ranges all come from TSamples through Summarize.
 */
#include "support/bench_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "support/bench_samples.h"

namespace palvetta::testing {
namespace {

constexpr const char* kRateCounters[] = {"items_per_second", "bytes_per_second"};

struct TSummary {
  double Median = 0, Min = 0, Max = 0;
};

TSummary Summarize(const std::vector<double>& values) {
  TSamples samples;
  for (double value : values) samples.Add(value);
  return {samples.Median(), samples.Min(), samples.Max()};
}

// 1.23G, 456.7M, 89.1k
std::string Scaled(double value) {
  // Divides by 1000 at most three times: 165e6 becomes 165000 then 165 with "M" and prints "165M";
  // a value of 2e12 stays "2000G", and one under 1000 gets no suffix.
  const char* suffix = "";
  for (const char* next : {"k", "M", "G"}) {
    if (value < 1000) break;
    value /= 1000;
    suffix = next;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.4g%s", value, suffix);
  return text;
}

}  // namespace

void TBenchSummary::Add(const TBenchRun& run) {
  // The series is made on its first run; every repetition of a benchmark carries the same Family
  // and Instance, so overwriting them changes nothing.
  TSeries& series = FSeries[run.Name];
  series.Family = run.Family;
  series.Instance = run.Instance;
  // A failed repetition keeps only its message and adds no time or counters; its series then
  // prints as an ERROR line.
  if (!run.Error.empty()) {
    series.Error = run.Error;
    return;
  }
  series.Unit = run.Unit;
  series.Times.push_back(run.CpuTime);
  // Each rate gets its own list, so items and bytes per second never mix in one median or range.
  for (const char* rate : kRateCounters) {
    if (const auto found = run.Counters.find(rate); found != run.Counters.end()) {
      series.Rates[rate].push_back(found->second);
    }
  }
  // Every other counter is overwritten by each run, so the table shows the value of the last run
  // added.
  for (const auto& [counter, value] : run.Counters) {
    if (std::find(std::begin(kRateCounters), std::end(kRateCounters), counter) == std::end(kRateCounters))
      series.Counters[counter] = value;
  }
}

std::string TBenchSummary::Text() const {
  std::vector<std::string> order;
  for (const auto& [name, series] : FSeries) order.push_back(name);
  // FSeries alone would give names in alphabetical order; sorting by Family, then Instance,
  // restores the order of registration.
  std::sort(order.begin(), order.end(), [this](const std::string& a, const std::string& b) {
    const TSeries& x = FSeries.at(a);
    const TSeries& y = FSeries.at(b);
    return x.Family != y.Family ? x.Family < y.Family : x.Instance < y.Instance;
  });
  char header[160];
  std::snprintf(header, sizeof header, "%-44s %10s %23s %10s %21s\n", "benchmark (CPU time per iteration, rates)",
                "median", "range", "median", "range");
  std::string text = header;
  for (const std::string& name : order) text += SeriesLine(name, FSeries.at(name));
  return text + Ratios(order);
}

std::string TBenchSummary::SeriesLine(const std::string& name, const TSeries& series) {
  char line[256];
  if (!series.Error.empty()) {
    std::snprintf(line, sizeof line, "%-44s ERROR: ", name.c_str());
    return line + series.Error + "\n";
  }
  const TSummary time = Summarize(series.Times);
  const char* unit = series.Unit.c_str();
  char times[80];
  std::snprintf(times, sizeof times, "%8.3f %s  [%8.3f .. %8.3f %s]", time.Median, unit, time.Min, time.Max, unit);
  std::string figures;
  for (const char* rateName : kRateCounters) {
    const auto values = series.Rates.find(rateName);
    if (values == series.Rates.end()) continue;
    const TSummary rate = Summarize(values->second);
    const char* per = std::string_view(rateName) == "bytes_per_second" ? "B/s" : "/s";
    figures += "  " + Scaled(rate.Median) + per + "  [" + Scaled(rate.Min) + " .. " + Scaled(rate.Max) + per + "]";
  }
  for (const auto& [counter, value] : series.Counters) {
    char text[80];
    // Whole numbers print without decimals, e.g. 1500 gives "out_bytes=1500"; any other value gets
    // four significant digits.
    if (value == std::floor(value)) {
      std::snprintf(text, sizeof text, "  %s=%.0f", counter.c_str(), value);
    } else {
      std::snprintf(text, sizeof text, "  %s=%.4g", counter.c_str(), value);
    }
    figures += text;
  }
  std::snprintf(line, sizeof line, "%-44s %s", name.c_str(), times);
  // The count is of times kept, so repetitions that failed are not in it.
  return line + figures + " (" + std::to_string(series.Times.size()) + " runs)\n";
}

// Ours' speed relative to each other member of its group.
std::string TBenchSummary::Ratios(const std::vector<std::string>& order) const {
  std::string text;
  for (const std::string& name : order) {
    const size_t slash = name.rfind('/');
    // For "Load/ours" the last slash is at 4 and the text after it starts with "ours", so the
    // group is "Load/".
    if (slash == std::string::npos || name.compare(slash + 1, 4, "ours") != 0) continue;
    const std::string group = name.substr(0, slash + 1);
    for (const std::string& other : order) {
      // A partner shares the group prefix, has no further slash and does not start with "ours"
      // itself.
      if (other == name || other.compare(0, group.size(), group) != 0 ||
          other.find('/', group.size()) != std::string::npos || other.compare(group.size(), 4, "ours") == 0)
        continue;
      // Both sides use the same measure: with rates 2.0e6 against 1.0e6 the ratio is 2.00x; with
      // no rate, median times 11 and 33 give (1/11)/(1/33) = 3.00x.
      const double ratio = Speed(FSeries.at(name), FSeries.at(other)) / Speed(FSeries.at(other), FSeries.at(name));
      // The heading is written once, and only when at least one pair was found.
      if (text.empty()) text = "\nours' speed relative to the reference (median against median):\n";
      char line[256];
      std::snprintf(line, sizeof line, "  %-40s %6.2fx ", name.c_str(), ratio);
      text += line + other + "\n";
    }
  }
  return text;
}

// The series' median rate of the first counter the other series has too; else one over
// its median time.
double TBenchSummary::Speed(const TSeries& series, const TSeries& other) {
  // Items per second is tried before bytes per second, so a pair that shares both is compared by
  // items.
  for (const char* name : kRateCounters) {
    const auto values = series.Rates.find(name);
    if (values != series.Rates.end() && other.Rates.contains(name)) return Summarize(values->second).Median;
  }
  const double time = Summarize(series.Times).Median;
  return time > 0 ? 1 / time : 0;
}

}  // namespace palvetta::testing
