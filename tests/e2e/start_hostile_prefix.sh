#!/bin/sh
# Starts the Wine server of the hostile-text tests' prefix for the whole of their run,
# creating the prefix first: start_hostile_prefix.sh WINE WINESERVER (WINEPREFIX set).
#
# The server must be persistent and started with no test's output. One that a test
# started would hand that test's output on to the services it starts, and they live
# for as long as any other test keeps the server busy: ctest would wait for that output
# to end until the test's time-out. A persistent server cannot start before its prefix
# exists, so the first start creates the prefix under a passing server, which this
# waits out, and only then comes the persistent one.
wine=$1
server=$2
quiet() { "$@" </dev/null >/dev/null 2>&1; }
# One left by an interrupted run is persistent too, and waiting for it would not end.
quiet "$server" -k
quiet "$wine" cmd /c exit 0
quiet "$server" -w
quiet "$server" -p || { echo "Cannot start the Wine server of $WINEPREFIX." >&2; exit 1; }
quiet "$wine" cmd /c exit 0
# A passing server ends with its last program; this one must still run.
if quiet timeout 3 "$server" -w; then
  echo "The Wine server of $WINEPREFIX did not stay." >&2
  exit 1
fi
