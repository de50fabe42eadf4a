#!/usr/bin/env bash
# Builds the Debian package vokra-ja_<version>_amd64.deb with CPack and prints its path.
# VOKRA_BASE_URL (and the other VOKRA_*_URL build settings), when set, are passed to CMake, as
# for run.sh.
#   package.sh [build-dir]
# Without a build folder it makes a Release build of its own in build-package/. Given an existing
# build folder (the test command passes its own), it keeps that folder's configuration and
# compiled objects and builds only what the package installs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/build_settings.sh
dir=${1:-build-package}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  settings+=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVOKRA_BUILD_TESTS=OFF -DVOKRA_BUILD_BENCH=OFF)
fi
cmake -S . -B "$dir" "${settings[@]}" >/dev/null
cmake --build "$dir" --target vokra-ja vokra_desktop_data -j "$(nproc)" >/dev/null
rm -rf "$dir/package"
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }
ls -d "$(cd "$dir" && pwd)"/package/vokra-ja_*.deb
