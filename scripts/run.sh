#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine.
# Usage: run.sh [PROJECT.kwj]
# Without a display (no DISPLAY set) it runs on a virtual one, which only makes sense for
# trying that it starts; set DISPLAY to see the window.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

"$repo/scripts/install-deps.sh"
# As in test.sh: compiled objects are shared with other clones on this machine.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=1
cmake -S "$repo" -B "$repo/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DBUILD_TESTING=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build "$repo/build/win" -j "$(nproc)" --target palvetta batchgen

exec "$repo/scripts/start-palvetta.sh" "$repo/build/run-prefix" "$repo/build/win/palvetta.exe" "$@"
