#!/usr/bin/env bash
# The crash reporter's own costs under Wine, from the Release Windows build in
# build/bench-win, each against its reference in the same run:
#   1. from a worker thread's access violation to its report file written, with the whole
#      reporter and the shipped settings (nothing shown): one crash per process, against
#      the goal of 1 s; then the same with 20 and with 100 more threads waiting, all of
#      them traced;
#   2. a caught C++ throw with the reporter started (its wrapped __cxa_throw notes each
#      throw) against the same program without the capture library: the time per throw
#      and the ratio (goal: at most 2);
#   3. palvetta.exe's start until its main window can be used against its twin whose
#      settings have Enabled off, measured by window_probe as bench_startup.sh measures
#      it (the window shows, the palette holds its rows, the window and all its children
#      have painted): the ratio (goal: at most 1.1).
# Every measure repeats RUNS times; the two sides of a comparison are taken in turn, the
# first side changing each round; one run of each first is not counted (files come into
# the page cache). Prints median [range] and each run.
# Usage: bench_reporter.sh [RUNS] [THROWS]   (defaults 11 and 20000)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build/bench-win"
runs=${1:-11}
throws=${2:-20000}

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$build" --target report_time_bench throw_cost_bench throw_cost_bench_plain palvetta \
  palvetta_reporter_off window_probe minimal_window

source "$repo/scripts/bench-wine.sh"
source "$repo/scripts/bench-stats.sh"
start_bench_wine "$build"
"$WINE" cmd /c exit 0  # the prefix and a running wineserver, outside the measurement
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null
# Should the reporter miss a crash, Wine's crash dialog must not hold the run.
"$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f > /dev/null
echo "load before: $(uptime)"

# The value of NAME=value in a program's output; fails when it is missing.
figure() {
  local name=$1 output
  shift
  output=$(timeout 120 "$@" | unix_lines) || { echo "failed: $*" >&2; return 1; }
  sed -n "s/^$name=//p" <<< "$output" | grep . || { echo "no $name from: $*" >&2; return 1; }
}

# Prints the ratio of the medians of two arrays named by the caller, with the goal.
compare() {
  local label=$1 ours_name=$2 reference_name=$3 goal=$4
  local -n ours_values=$ours_name reference_values=$reference_name
  echo "$label: $(ratio "$(median "${ours_values[@]}")" "$(median "${reference_values[@]}")") (goal: at most $goal)"
}

# Runs "first" and "second" (functions printing one figure) RUNS times in turn into the
# arrays first_values and second_values, the one that goes first changing each round.
take_turns() {
  local first=$1 second=$2 i
  first_values=()
  second_values=()
  "$first" > /dev/null
  "$second" > /dev/null
  for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
      first_values+=("$("$first")")
      second_values+=("$("$second")")
    else
      second_values+=("$("$second")")
      first_values+=("$("$first")")
    fi
  done
}

report="$build/bench-reporter/bugreport.txt"
mkdir -p "${report%/*}"
# One crash per process, $runs runs (and one not counted), with WAITING more threads that
# the report traces too.
measure_crashes() {
  local waiting=$1 crashes=() i
  crash() { figure report_ms "$WINE" "$build/tests/crash/capture/report_time_bench.exe" "Z:$report" "$waiting"; }
  crash > /dev/null
  for ((i = 0; i < runs; i++)); do crashes+=("$(crash)"); done
  echo "report_time_bench, $((waiting + 1)) threads: $(median_range "${crashes[@]}") ms  (${crashes[*]})"
  echo "median against the goal of 1000 ms: $(ratio "$(median "${crashes[@]}")" 1000)"
  echo "report size: $(wc -c < "$report") bytes, $(grep -c '^thread \$\|^main thread' "$report") thread sections"
}
echo "=== fault to report file written (Wine), one crash per process, $runs runs"
measure_crashes 0
echo "=== the same with 20 more threads waiting a few calls deep, all of them traced, $runs runs"
measure_crashes 20
echo "=== the same with 100 more threads waiting, $runs runs"
measure_crashes 100

echo "=== caught throw, reporter started against no reporter (Wine), $throws throws a run, $runs runs each"
with_reporter() { figure throw_us "$WINE" "$build/tests/crash/capture/throw_cost_bench.exe" "$throws"; }
without_reporter() { figure throw_us "$WINE" "$build/tests/crash/capture/throw_cost_bench_plain.exe" "$throws"; }
take_turns with_reporter without_reporter
throw_with=("${first_values[@]}")
throw_without=("${second_values[@]}")
echo "with the reporter:    $(median_range "${throw_with[@]}") us per throw  (${throw_with[*]})"
echo "without the reporter: $(median_range "${throw_without[@]}") us per throw  (${throw_without[*]})"
compare "ratio" throw_with throw_without 2

echo "=== palvetta.exe start until its main window is painted and usable, reporter enabled against Enabled off (Wine), $runs runs each"
probe() {
  figure painted_ms "$WINE" "$build/tests/tools/window_probe.exe" --until-painted --filled SysTreeView32 -- "Z:$1"
}
# Wine's desktop process runs throughout, as in bench_startup.sh: else each start would
# start it too.
keep_wine_desktop "$build/tests/tools/minimal_window.exe"
enabled() { probe "$build/palvetta.exe"; }
disabled() { probe "$build/palvetta_reporter_off.exe"; }
take_turns enabled disabled
start_enabled=("${first_values[@]}")
start_disabled=("${second_values[@]}")
echo "palvetta.exe (enabled):               $(median_range "${start_enabled[@]}") ms  (${start_enabled[*]})"
echo "palvetta_reporter_off.exe (disabled): $(median_range "${start_disabled[@]}") ms  (${start_disabled[*]})"
compare "ratio" start_enabled start_disabled 1.1
echo "load after: $(uptime)"
