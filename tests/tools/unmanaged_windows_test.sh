#!/usr/bin/env bash
# run.sh's window setting of its Wine prefix: unmanaged windows on its own virtual
# display, and on the user's display whatever the user had, also after a run on the
# virtual one. Usage: unmanaged_windows_test.sh SCRIPTS_FOLDER SCRATCH_FOLDER
set -euo pipefail
scripts=$1
export WINE=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX="$2/prefix"
rm -rf "$2"
mkdir -p "$2"
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$2"' EXIT
# One server for all the calls below, instead of one started and ended per call.
"$WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true  # already running: kept

# The script's reading of the value and its key; unmanaged_windows itself runs in a shell
# of its own below.
source "$scripts/unmanaged-windows.sh"
managed() {
  local value
  value=$(managed_windows_value)
  echo "${value:-absent}"
}
set_managed() {
  if [ "$1" = absent ]; then
    "$WINE" reg delete "$managed_windows_key" /v Managed /f > /dev/null 2>&1 || true
  else
    "$WINE" reg add "$managed_windows_key" /v Managed /d "$1" /f > /dev/null
  fi
}

failed=0 passed=0
# CASE: the user's value before, the displays of the runs in order, the value expected
# after each run.
check() {
  local what=$1 before=$2; shift 2
  set_managed "$before"
  rm -f "$WINEPREFIX/palvetta-managed-before"
  local got=""
  while [ $# -gt 0 ]; do
    # In a shell of its own with run.sh's options: there a failing command ends it.
    local status=0
    bash -c 'set -euo pipefail; source "$1/unmanaged-windows.sh"; unmanaged_windows "$2"' \
      _ "$scripts" "$1" || status=$?
    [ $status -eq 0 ] || got+="(unmanaged_windows $1 ended with status $status) "
    got+="$(managed) "
    shift
  done
  got=${got% }
  if [ "$got" = "$expected" ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $what: expected '$expected', got '$got'"
    failed=$((failed + 1))
  fi
}

expected="N absent" check "a new prefix, virtual then own display" absent on off
expected="N N absent" check "two virtual runs, then the own display" absent on on off
expected="N Y" check "the user's Y comes back" Y on off
expected="N" check "the user's own N stays" N off
expected="Y" check "the own display alone changes nothing" Y off
expected="N N" check "the user's N stays after a virtual run" N on off
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
