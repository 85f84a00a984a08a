#!/bin/sh
# Starts the Wine server and the desktop of a prefix that tests use, for the whole of
# their run, creating the prefix first:
#   start-wine-prefix.sh WINE WINESERVER DESKTOP_KEEPER   (WINEPREFIX set)
#
# The server must be persistent, and it and the programs that run for as long as it
# does (the services, the desktop's explorer.exe) started with no test's output. A test
# that started one would hand its output on to them, they live for as long as any other
# test keeps them busy, and ctest would wait for that output to end until the test's
# time-out. A persistent server cannot start before its prefix exists, so the first
# start creates the prefix under a passing server, which this waits out, and only then
# comes the persistent one.
wine=$1
server=$2
keeper=$3
ready="$WINEPREFIX/drive_c/desktop-keeper-ready"
quiet() { "$@" </dev/null >/dev/null 2>&1; }
# One left by an interrupted run is persistent too, and waiting for it would not end.
quiet "$server" -k
quiet "$wine" cmd /c exit 0
quiet "$server" -w
quiet "$server" -p || { echo "Cannot start the Wine server of $WINEPREFIX." >&2; exit 1; }
# The keeper starts the services and the desktop and stays until the server ends.
rm -f "$ready"
"$wine" "$keeper" 'C:\desktop-keeper-ready' </dev/null >/dev/null 2>&1 &
waited=0
until [ -e "$ready" ]; do
  if [ $waited -ge 120 ]; then
    echo "The desktop of $WINEPREFIX did not open." >&2
    exit 1
  fi
  sleep 1
  waited=$((waited + 1))
done
# A passing server ends with its last program; this one must still run.
if quiet timeout 3 "$server" -w; then
  echo "The Wine server of $WINEPREFIX did not stay." >&2
  exit 1
fi
