#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (arguments go to every benchmark program).
# The window's benchmark uses the tests' fakes, so the tests are configured too.
# The start-up benchmark starts the real application under an X server of its own, and so does
# the first-paint benchmark, against fakes on fixed local ports (one run at a time). app_bench
# also measures the resident memory over 200 searches (in a row, and a second apart), the
# worker's document build and the GUI thread's steps while a long result is left (2,400 to
# 40,000 entries), an inflected word's first paint and steps back and forward at distances 1, 3
# and 10; history_bench the integrity check that follows opening; reading_bench the reading
# pane's plan of a text of 2,000 words with its marks from a history of 1,000,000 searches, and
# reading_view_bench the GUI thread's steps when such a plan arrives.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOKRA_BUILD_APP=ON -DVOKRA_BUILD_TESTS=ON \
  -DVOKRA_BUILD_BENCH=ON >/dev/null
targets=(text_bench forms_bench speech_bench translate_bench history_bench reading_bench app_bench fit_bench reading_view_bench)
# speak_bench runs once with a recorder as its output, below, and once with a private PulseAudio server.
cmake --build build-bench -j "$(nproc)" --target "${targets[@]}" speak_bench startup_bench paint_bench
echo "cores: $(nproc)"
(
  export QT_QPA_PLATFORM=offscreen
  for name in "${targets[@]}"; do
    find build-bench/bench -name "$name" -type f -perm -u+x -exec {} "$@" \;
  done
  build-bench/bench/app/speak_bench --benchmark_filter=PULSE:0 "$@"
)
# Reading aloud through a real sound server: a private PulseAudio with a null sink.
(
  export QT_QPA_PLATFORM=offscreen
  pulse=$(mktemp -d)
  chmod 700 "$pulse"
  PULSE_RUNTIME_PATH="$pulse" HOME="$pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
    --use-pid-file=no -L "module-null-sink sink_name=bench" \
    -L "module-native-protocol-unix socket=$pulse/native auth-anonymous=1" >"$pulse/log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$pulse"' EXIT
  export PULSE_SERVER="unix:$pulse/native"
  for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  build-bench/bench/app/speak_bench --benchmark_filter=PULSE:1 "$@"
)
(
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/startup/startup_bench "$@" \
    build-bench/bench/startup/vokra-ja-offline
)
(
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  xvfb-run -a -s "-screen 0 1920x1080x24" build-bench/bench/paint/paint_bench "$@" build-bench/bench/paint/vokra-ja-paint
)
