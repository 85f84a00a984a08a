#!/usr/bin/env bash
# run.sh's start of the built program, on a prefix it has never started in, with and
# without a display of the user's: the main window shows, and the script's own display
# ends with the program.
# Usage: start_palvetta_test.sh SCRIPTS_FOLDER PROGRAM OFFLINE_PROXY_CMAKE SCRATCH_FOLDER PROJECT
# Each case opens a copy of PROJECT named after the case, so that its window is told from
# the other tests' on the same display by its caption.
# The program checks for updates after it starts; each prefix gets the tests' closed proxy
# first (offline_proxy.cmake), which leaves the window settings of a new prefix untouched.
set -euo pipefail
scripts=$1 program=$2 offline_proxy=$3 scratch=$4 project=$5
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
# The window setting as run.sh reads it.
source "$scripts/unmanaged-windows.sh"
own_display=${DISPLAY:-}
rm -rf "$scratch"
mkdir -p "$scratch"
prefix="" script_pid=""
cleanup() {
  [ -n "$prefix" ] && WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null || true
  [ -n "$script_pid" ] && kill "$script_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

failed=0
fail() { echo "FAILED: $case_name: $*"; failed=1; }

# Waits up to $1 seconds for the command to succeed.
wait_for() {
  local seconds=$1 start=$SECONDS
  shift
  until "$@"; do
    [ $((SECONDS - start)) -lt "$seconds" ] || return 1
    sleep 0.5
  done
}
main_window_on() { DISPLAY=$1 xdotool search --onlyvisible --name "^Palvetta v\\..*$case_project\$" > /dev/null 2>&1; }
script_ended() { ! kill -0 "$script_pid" 2>/dev/null; }
# The script that ends before its window shows fails at once, with what it said.
window_or_end() { main_window_on "$1" || script_ended; }
no_window() {
  local status=running
  if script_ended; then wait "$script_pid" && status=0 || status=$?; fi
  fail "no main window on $1; the script ($status) said: $(cat "$log")"
}
managed_value() { WINEPREFIX="$prefix" managed_windows_value; }
said_display() { grep -o 'virtual display :[0-9]*' "$log" | grep -o ':[0-9]*'; }
said_display_quietly() { said_display > /dev/null; }

# CASE: the display the script is started with ("" for none).
start_case() {
  case_name=$1
  prefix="$scratch/$2"
  log="$scratch/$2.log"
  case_project="start-$2-$$.kwj"
  cp "$project" "$scratch/$case_project"
  WINEPREFIX="$prefix" cmake -DEMULATOR="$WINE" -DLOG="$scratch/$2-proxy.log" -P "$offline_proxy"
  if [ -n "$3" ]; then
    DISPLAY=$3 "$scripts/start-palvetta.sh" "$prefix" "$program" "$scratch/$case_project" > "$log" 2>&1 &
  else
    env -u DISPLAY "$scripts/start-palvetta.sh" "$prefix" "$program" "$scratch/$case_project" > "$log" 2>&1 &
  fi
  script_pid=$!
}
end_case() {
  WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null || true
  wait_for 30 script_ended || fail "the script did not end with the program"
  script_pid=""
  WINEPREFIX="$prefix" "$WINESERVER" -w 2>/dev/null || true
  prefix=""
}

start_case "no display" no-display ""
display=""
if wait_for 120 said_display_quietly; then
  # The display is named as soon as it starts; the window comes after the prefix's set-up.
  display=$(said_display)
  if wait_for 120 window_or_end "$display" && main_window_on "$display"; then
    managed=$(managed_value)
    [ "$managed" = N ] || fail "windows not unmanaged on the virtual display: '$managed'"
  else
    no_window "$display"
  fi
else
  fail "the script named no virtual display; it said: $(cat "$log")"
fi
end_case
if [ -n "$display" ] && [ -e "/tmp/.X${display#:}-lock" ]; then
  pid=$(tr -d ' \n' < "/tmp/.X${display#:}-lock" 2>/dev/null || true)
  if [ -n "$pid" ] && [ -d "/proc/$pid" ]; then fail "the virtual display $display still runs"; fi
fi

if [ -n "$own_display" ]; then
  start_case "the user's display" own-display "$own_display"
  if wait_for 120 window_or_end "$own_display" && main_window_on "$own_display"; then
    managed=$(managed_value)
    [ -z "$managed" ] || fail "the user's window setting was changed to '$managed'"
  else
    no_window "$own_display"
  fi
  end_case
else
  echo "no DISPLAY: the case of the user's display is left out"
fi

if [ $failed -eq 0 ]; then echo "passed"; fi
exit $failed
