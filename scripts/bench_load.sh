#!/usr/bin/env bash
# Loading large projects: the host build and the Windows build under Wine, in one run, on
# the same generated project files of 10,000 and 100,000 items (Release builds). Every
# measure is one process started as a user starts it (nothing is warmed up in a loop),
# repeated RUNS times; the measures of a size take their turns within each round, so a
# slow spell of the machine hits all of them alike. Each prints its median and range.
# For each file:
#   - load_timer, host and Wine: batchgen's steps timed apart inside the process (read
#     the file, load = parse and make the items, generate the batch text, write it, free
#     the project);
#   - batchgen, host and Wine: the whole process, wall time;
#   - palvetta.exe opening the file: from its start until its window can be used with the
#     project: the caption names it, the palette and the list hold their rows and the
#     window has painted them (window_probe watches from outside);
#   - minimal_window.exe, a program that shows one window, until it has painted: the
#     least any program's window costs under Wine;
#   - peak memory, the most each process held (its peak resident size: batchgen's from
#     the system's account of the finished process, palvetta.exe's as Windows gives it to
#     window_probe before the window closes), in runs of their own.
# The goals compared at the end: palvetta.exe shows the file in at most 1.5x the time of
# its reference, batchgen.exe takes at most 1.3x the time of the host batchgen, and
# neither program holds more than 4x the file's size at its peak. The reference is what
# opening the file cannot do without, added up within each round: one Wine process
# starting and showing a window (minimal_window) and reading and loading the file
# (load_timer's read and load steps under Wine); generating and writing a batch file are
# not part of opening a project.
# Wine's desktop process runs throughout.
# And first: a Wine process that does nothing (batchgen.exe without arguments), the fixed
# cost in every whole-process time under Wine, with the wineserver running (as for all
# the other measurements: it is kept running) and cold, when every start also starts the
# wineserver and wineboot with its services.
# Usage: bench_load.sh [RUNS]   (default 5)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
host="$repo/build/bench-load-host"
win="$repo/build/bench-win"
work="$repo/build/bench-load"
runs=${1:-5}
sizes=(10000 100000)

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$host" -j "$(nproc)" --target bench_project_writer load_timer batchgen
cmake -S "$repo" -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$win" -j "$(nproc)" --target load_timer batchgen palvetta window_probe minimal_window

source "$repo/scripts/bench-wine.sh"
source "$repo/scripts/bench-stats.sh"
start_bench_wine "$win"
"$WINE" cmd /c exit 0  # the prefix, outside the measurement
# As in the tests: without a window manager Wine would wait two seconds to hide a window.
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null

mkdir -p "$work"
# Wall time in milliseconds of one run of the command; its output is dropped.
wall_ms() {
  local start
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true
  echo $(( ($(date +%s%N) - start) / 1000000 ))
}
# The peak resident size in KiB of one run of the command (under Wine the program runs in
# the process started).
peak_kib() {
  /usr/bin/time -f %M -o "$work/peak" "$@" > /dev/null 2>&1 || true
  tail -n 1 "$work/peak"
}
# The value of one "NAME=VALUE" field of a line; a line without it ends the run, saying so
# (the measuring program failed).
field() {
  local value
  value=$({ grep -o "$1=[0-9.]*" <<< "$2" || true; } | cut -d= -f2)
  [ -n "$value" ] || { echo "no $1 in: ${2:-(nothing)}" >&2; return 1; }
  echo "$value"
}

echo "runs: $runs; times in ms: median [range], rounds taking the measures in turn; load: $(cut -d' ' -f1-3 /proc/loadavg)"
cold=()
for ((i = 0; i < runs; i++)); do
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w
  cold+=("$(wall_ms "$WINE" "$win/tools/batchgen/batchgen.exe")")
done
# From here on one wineserver serves every run.
"$WINESERVER" -k 2>/dev/null || true
"$WINESERVER" -w
"$WINESERVER" -p
"$WINE" cmd /c exit 0
keep_wine_desktop "$win/tests/tools/minimal_window.exe"
idle=() idlemem=()
for ((i = 0; i < runs; i++)); do
  idle+=("$(wall_ms "$WINE" "$win/tools/batchgen/batchgen.exe")")
  idlemem+=("$(peak_kib "$WINE" "$win/tools/batchgen/batchgen.exe")")
done
echo "Wine process that does nothing (batchgen.exe, no arguments), cold:  $(median_range "${cold[@]}")"
echo "Wine process that does nothing, wineserver running:                $(median_range "${idle[@]}")"
echo "Wine process that does nothing, peak memory in KiB:                $(median_range "${idlemem[@]}")"

steps=(read load generate write free)
for items in "${sizes[@]}"; do
  project="$work/project_$items.kwj"
  "$host/tests/tools/bench_project_writer" "$items" "$project"
  declare -A timer=()
  hostgen=() winegen=() opened=() minimal=() reference=() hostmem=() winemem=() palmem=()
  for ((i = 0; i < runs; i++)); do
    line=$("$host/tests/tools/load_timer" "$project" "$work/host.bat")
    for step in "${steps[@]}"; do timer[host_$step]+="$(field "${step}_ms" "$line") "; done
    line=$("$WINE" "$win/tests/tools/load_timer.exe" "Z:$project" "Z:$work/win.bat" | unix_lines)
    for step in "${steps[@]}"; do timer[wine_$step]+="$(field "${step}_ms" "$line") "; done
    wineread=$(field read_ms "$line") wineload=$(field load_ms "$line")
    hostgen+=("$(wall_ms "$host/tools/batchgen/batchgen" "$project" "$work/host.bat")")
    winegen+=("$(wall_ms "$WINE" "$win/tools/batchgen/batchgen.exe" "Z:$project" "Z:$work/win.bat")")
    line=$("$WINE" "$win/tests/tools/window_probe.exe" --title-contains "project_$items.kwj" \
      --filled SysTreeView32 --filled SysListView32 -- "Z:$win/palvetta.exe" "Z:$project" | unix_lines)
    opened+=("$(field painted_ms "$line")")
    palmem+=("$(field peak_working_set_kib "$line")")
    line=$("$WINE" "$win/tests/tools/window_probe.exe" --until-painted -- \
      "Z:$win/tests/tools/minimal_window.exe" | unix_lines)
    minimal+=("$(field painted_ms "$line")")
    reference+=("$(awk -v a="${minimal[-1]}" -v b="$wineread" -v c="$wineload" 'BEGIN {print a + b + c}')")
  done
  for ((i = 0; i < runs; i++)); do
    hostmem+=("$(peak_kib "$host/tools/batchgen/batchgen" "$project" "$work/host.bat")")
    winemem+=("$(peak_kib "$WINE" "$win/tools/batchgen/batchgen.exe" "Z:$project" "Z:$work/win.bat")")
  done
  filekib=$(( $(stat -c %s "$project") / 1024 ))
  echo "=== $items items, $(stat -c %s "$project") bytes"
  for build in host wine; do
    out=""
    # shellcheck disable=SC2086  # the values of a step are one word each
    for step in "${steps[@]}"; do out+="$step $(median_range ${timer[${build}_$step]})  "; done
    printf '%-22s %s\n' "$build load_timer:" "$out"
  done
  printf '%-22s %s\n' "host batchgen:" "$(median_range "${hostgen[@]}")"
  printf '%-22s %s\n' "wine batchgen.exe:" "$(median_range "${winegen[@]}")"
  printf '%-22s %s\n' "wine minimal_window:" "$(median_range "${minimal[@]}")  (until painted)"
  echo "opening the file against its reference, side by side:"
  printf '  %-20s %s\n' "wine palvetta.exe:" "$(median_range "${opened[@]}")  (until the project's rows are painted)"
  printf '  %-20s %s\n' "reference:" "$(median_range "${reference[@]}")  (minimal_window until painted + wine load_timer's read + load, per round)"
  echo "palvetta.exe / reference: $(ratio "$(median "${opened[@]}")" "$(median "${reference[@]}")") (goal: at most 1.5)"
  echo "batchgen.exe / host batchgen: $(ratio "$(median "${winegen[@]}")" "$(median "${hostgen[@]}")") (goal: at most 1.3)"
  echo "peak memory in KiB (the file: $filekib KiB):"
  printf '  %-20s %s\n' "host batchgen:" "$(median_range "${hostmem[@]}")"
  printf '  %-20s %s\n' "wine batchgen.exe:" "$(median_range "${winemem[@]}")"
  printf '  %-20s %s\n' "wine palvetta.exe:" "$(median_range "${palmem[@]}")"
  echo "batchgen.exe peak / file: $(ratio "$(median "${winemem[@]}")" "$filekib"), palvetta.exe peak / file: $(ratio "$(median "${palmem[@]}")" "$filekib") (goal: at most 4)"
  unset timer
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
