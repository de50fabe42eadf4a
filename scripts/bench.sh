#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOKRA_BUILD_APP=OFF -DVOKRA_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)"
echo "cores: $(nproc)"
for b in build-bench/bench/*/*_bench; do
  [ -x "$b" ] && "$b" "$@"
done
