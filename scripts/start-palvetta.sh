#!/usr/bin/env bash
# Starts a built palvetta.exe under Wine in the prefix given, as run.sh does after its
# build: on a virtual display when there is no DISPLAY (windows unmanaged there), on the
# user's display otherwise (the user's window setting put back). The prefix is made on
# the first start.
# Usage: start-palvetta.sh PREFIX PROGRAM [PROJECT.kwj]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prefix=$1 program=$2
shift 2

source "$repo/scripts/wine-env.sh"
source "$repo/scripts/unmanaged-windows.sh"
# A prefix of its own: the tests' prefix is set up for a display without a window manager.
export WINEPREFIX="$prefix"
if [ -z "${DISPLAY:-}" ]; then
  source "$repo/scripts/xvfb.sh"
  start_xvfb "$repo/build/xvfb-run.log"
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  echo "No DISPLAY: Palvetta runs on the virtual display $DISPLAY."
  unmanaged_windows on
else
  unmanaged_windows off
fi

arguments=()
if [ $# -gt 0 ]; then
  # Wine sees the Linux file system as drive Z:.
  if [ -e "$1" ]; then arguments+=("Z:$(realpath "$1" | tr / '\\')"); else arguments+=("$1"); fi
fi
"$WINE" "$program" "${arguments[@]}"
