#!/usr/bin/env bash
# The preview of large projects under Wine, against making the batch text in memory, in one
# run, from a Release Windows build: preview_timer.exe on the benchmarks' project of 10,000
# and 100,000 items of every class, one process per measure; the two sides take turns within each round,
# so a slow spell of the machine hits both alike.
#   generate: the batch text made in memory (the reference);
#   preview:  from choosing Preview Batch File until the preview window is painted with its
#             first screen coloured and takes input (the text made, the preview filled,
#             shown and painted).
# Prints the median and range of each and their ratio; the goal at 100,000 items: the
# preview within 1.5x the making of the text.
# Usage: bench_preview.sh [RUNS]   (default 5)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
win="$repo/build/bench-win"
runs=${1:-5}
sizes=(10000 100000)

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$win" -j "$(nproc)" --target preview_timer

source "$repo/scripts/bench-wine.sh"
source "$repo/scripts/bench-stats.sh"
start_bench_wine "$win"
"$WINE" cmd /c exit 0  # the prefix and a running wineserver, outside the measurement
# As in the tests: without a window manager Wine would wait two seconds to hide a window.
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null

timer="$win/tests/tools/preview_timer.exe"
measure() { "$WINE" "$timer" "$@" | unix_lines | grep -o 'ms=[0-9.]*' | cut -d= -f2; }

echo "runs: $runs; times in ms: median [range], the sides taking turns in each round"
for items in "${sizes[@]}"; do
  generate=() preview=()
  for ((i = 0; i < runs; i++)); do
    generate+=("$(measure "$items" generate)")
    preview+=("$(measure "$items" preview)")
  done
  echo "=== $items items"
  printf '%-34s %s\n' "batch text made in memory:" "$(median_range "${generate[@]}")"
  printf '%-34s %s\n' "preview painted and usable:" "$(median_range "${preview[@]}")"
  echo "preview / making the text: $(ratio "$(median "${preview[@]}")" "$(median "${generate[@]}")") (goal at 100,000 items: at most 1.5)"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
