#!/usr/bin/env bash
# Installs what is needed, builds the application and starts it.
# VOKRA_BASE_URL (and the other VOKRA_*_URL build settings), when set, are passed to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/build_settings.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOKRA_BUILD_TESTS=OFF -DVOKRA_BUILD_BENCH=OFF \
  "${settings[@]}" >/dev/null
cmake --build build-run --target vokra-ja -j "$(nproc)"
exec build-run/src/app/vokra-ja
