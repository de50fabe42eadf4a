#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (arguments go to every benchmark program).
# The window's benchmark uses the tests' fake services, so the tests are configured too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOKRA_BUILD_APP=ON -DVOKRA_BUILD_TESTS=ON \
  -DVOKRA_BUILD_BENCH=ON >/dev/null
targets=(text_bench translate_bench history_bench app_bench)
cmake --build build-bench -j "$(nproc)" --target "${targets[@]}"
echo "cores: $(nproc)"
export QT_QPA_PLATFORM=offscreen
for name in "${targets[@]}"; do
  find build-bench/bench -name "$name" -type f -perm -u+x -exec {} "$@" \;
done
