# Sourced by the benchmarks: start_bench_wine BUILD gives them Wine with its own prefix
# in the build folder (WINE and WINESERVER set), a virtual display when there is none, a
# closed proxy for WinHTTP, and stops the wineserver and that display when the script
# exits. keep_wine_desktop PROGRAM then runs that Windows program with a window in the
# background until the wineserver stops: Wine's desktop process ends with the last
# program, and a measured start that also started the desktop would count its start.
start_bench_wine() {
  local build=$1
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  WINE=/usr/lib/wine/wine64
  WINESERVER=/usr/lib/wine/wineserver
  if [ -z "${DISPLAY:-}" ]; then
    source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
    start_xvfb "$build/xvfb.log"
  fi
  trap '"$WINESERVER" -k 2>/dev/null || true; [ -n "${xvfb_pid:-}" ] && kill $xvfb_pid 2>/dev/null || true' EXIT
  # palvetta.exe's update check stays on the machine, as in the tests.
  cmake -DEMULATOR="$WINE" -DLOG="$build/wine_prefix_offline.log" \
    -P "$(dirname "${BASH_SOURCE[0]}")/../tests/tools/offline_proxy.cmake"
}
# (Its start need not be waited for: the runs not counted, which every benchmark takes
# first, come after it.)
keep_wine_desktop() { "$WINE" "$1" > /dev/null 2>&1 & }
# A Windows program ends its lines in CR LF, under Wine too: a script reading what one
# prints passes it through unix_lines first, or the CR stays on the last value of a line.
unix_lines() { tr -d '\r'; }
