#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the main build, its Debian
# package, every test again under AddressSanitizer and UndefinedBehaviorSanitizer, the non-GUI
# tests once more under ThreadSanitizer, and the fuzzers for a bounded time. Any failure or sanitizer report
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check_layers.sh
jobs=$(nproc)

# Runs a part of the test command and prints its CPU time (its processes' user and system time)
# and its wall time when it ends: the figures that show which part is worth making cheaper.
part() {
  local TIMEFORMAT="== $1: %0U s user, %0S s system, %0R s wall"
  shift
  time "$@"
}

if [ -f scripts/run_fuzzers.sh ]; then
  part fuzzers env FUZZ_SECONDS="${FUZZ_SECONDS:-30}" bash scripts/run_fuzzers.sh
fi

# The builds keep line tables (-g1) as their only debug information: GCC still records what was
# inlined where, so backtraces and the sanitizers' reports show every frame (the sanitizers
# describe variables from their own instrumentation), and the package leaves it out anyway. The
# full tables cost a quarter of an optimised build's CPU time.
line_tables=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG=-g1)

# The benchmarks are not built here: none of them runs in this command (scripts/bench.sh builds
# and runs them).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOKRA_WERROR=ON -DVOKRA_BUILD_BENCH=OFF \
  "${line_tables[@]}" >/dev/null
part "main build" cmake --build build -j "$jobs"
part "main tests" ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# The Debian package, made from the build above: checked, installed, run and removed again.
package_check() {
  local deb host
  deb=$(bash scripts/package.sh build)
  host=$(sed -n 's|^VOKRA_BASE_URL:STRING=[A-Za-z]*://\([^/:?#]*\).*|\1|p' build/CMakeCache.txt)
  bash tests/package/check_package.sh "$deb" "$host" build/package/vokra-ja-window.png
}
part package package_check

# The window's code too: Qt itself is not instrumented, so scripts/asan.supp and
# scripts/lsan.supp name the few reports from inside uninstrumented system libraries.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOKRA_WERROR=ON -DVOKRA_SANITIZE=ON \
  -DVOKRA_BUILD_BENCH=OFF "${line_tables[@]}" >/dev/null
part "ASan build" cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
part "ASan tests" ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

# ThreadSanitizer cannot share a build with AddressSanitizer. Everything but the window is built:
# Qt itself is not instrumented.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOKRA_WERROR=ON -DVOKRA_SANITIZE_THREAD=ON \
  -DVOKRA_BUILD_APP=OFF -DVOKRA_BUILD_BENCH=OFF "${line_tables[@]}" >/dev/null
part "TSan build" cmake --build build-tsan -j "$jobs"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
part "TSan tests" ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 600
