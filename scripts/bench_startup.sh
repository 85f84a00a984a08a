#!/usr/bin/env bash
# Start-up benchmark: the time from starting the process until its main window can be
# used, for palvetta.exe and for a minimal Win32 program that shows one window, both from
# a Release Windows build, under the same Wine, runs taken in turn. "Usable" is what
# window_probe sees from outside: the window shows, palvetta.exe's palette holds its rows,
# and the window and all its children have painted. Also the time until the first window
# shows, for reference. Wine's desktop process runs throughout, as on a desktop where
# other programs run. Prints each one's median and range, and the ratio of the medians
# (goal: at most 1.5).
# Usage: bench_startup.sh [RUNS]   (default 15)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build/bench-win"
runs=${1:-15}

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(nproc)" --target palvetta window_probe minimal_window

source "$repo/scripts/bench-wine.sh"
source "$repo/scripts/bench-stats.sh"
start_bench_wine "$build"
"$WINE" cmd /c exit 0  # the prefix and a running wineserver, outside the measurement
# As in the tests: without a window manager Wine would wait two seconds to hide a window.
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null

keep_wine_desktop "$build/tests/tools/minimal_window.exe"

# One run: "FIRST PAINTED", the milliseconds until the window showed and until it was usable.
probe() {
  local program=$1
  shift
  "$WINE" "$build/tests/tools/window_probe.exe" --until-painted "$@" -- "Z:$program" | unix_lines |
    awk -F= '/^startup_ms=/ {first = $2} /^painted_ms=/ {painted = $2} END {print first, painted}'
}
palvetta_probe() { probe "$build/palvetta.exe" --filled SysTreeView32; }
minimal_probe() { probe "$build/tests/tools/minimal_window.exe"; }
# One run of each first, not counted: the files come into the page cache.
palvetta_probe > /dev/null
minimal_probe > /dev/null
palvetta_first=() palvetta=() minimal_first=() minimal=()
for ((i = 0; i < runs; i++)); do
  read -r first painted < <(palvetta_probe) || true
  [ -n "${painted:-}" ] || { echo "window_probe gave no times for palvetta.exe" >&2; exit 1; }
  palvetta_first+=("$first") palvetta+=("$painted")
  read -r first painted < <(minimal_probe) || true
  [ -n "${painted:-}" ] || { echo "window_probe gave no times for minimal_window.exe" >&2; exit 1; }
  minimal_first+=("$first") minimal+=("$painted")
done

echo "runs: $runs each, taken in turn; times in ms: median [range] (each run); load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "until painted and usable:"
echo "  palvetta.exe:       $(median_range "${palvetta[@]}")  (${palvetta[*]})"
echo "  minimal_window.exe: $(median_range "${minimal[@]}")  (${minimal[*]})"
echo "until the first window shows:"
echo "  palvetta.exe:       $(median_range "${palvetta_first[@]}")  (${palvetta_first[*]})"
echo "  minimal_window.exe: $(median_range "${minimal_first[@]}")  (${minimal_first[*]})"
echo "ratio until painted: $(ratio "$(median "${palvetta[@]}")" "$(median "${minimal[@]}")") (goal: at most 1.5)"
echo "ratio until shown:   $(ratio "$(median "${palvetta_first[@]}")" "$(median "${minimal_first[@]}")")"
