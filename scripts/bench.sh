#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (arguments go to every benchmark program).
# The window's benchmark uses the tests' fakes, so the tests are configured too. The programs
# whose names end in _myhtml measure the candidate parser's DOM beside the program's (gumbo).
# The start-up benchmark starts the real application under an X server of its own. app_bench
# also measures the resident memory over 50 searches and the worker's document build;
# history_bench the integrity check that follows opening.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOKRA_BUILD_APP=ON -DVOKRA_BUILD_TESTS=ON \
  -DVOKRA_BUILD_BENCH=ON >/dev/null
targets=(text_bench text_bench_myhtml forms_bench speech_bench translate_bench translate_bench_myhtml history_bench app_bench)
cmake --build build-bench -j "$(nproc)" --target "${targets[@]}" startup_bench
echo "cores: $(nproc)"
(
  export QT_QPA_PLATFORM=offscreen
  for name in "${targets[@]}"; do
    find build-bench/bench -name "$name" -type f -perm -u+x -exec {} "$@" \;
  done
)
(
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/startup/startup_bench "$@" \
    build-bench/bench/startup/vokra-ja-offline
)
