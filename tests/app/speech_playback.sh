#!/bin/sh
# The real window speaks through a real sound server: a private PulseAudio server with a null
# sink, the program under Xvfb with a word from its command line, the speak shortcut pressed,
# and the sink's monitor recorded, which must hold the word's sound. Then the same without any
# server: the status line must say so, once.
#   speech_playback.sh path/to/vokra-ja path/to/speech_probe
set -eu
app=$1
probe=$2
word="за́мок"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS PULSE_SERVER PULSE_SINK

dir=$(mktemp -d)
script_name="speech playback"
logs="pulse app parec pacat"
. "$(cd "$(dirname "$0")" && pwd)/processes.sh"
mkdir -m 700 "$dir/home" "$dir/runtime" "$dir/pulse" "$dir/nothing"

rate=$("$probe" rate) || fail "the voice does not load"

start Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log"
wait_for 5 test -s "$dir/display" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
display=:$(cat "$dir/display")

# A server of our own, on a socket of our own, that runs as root too and needs no D-Bus.
start env PULSE_RUNTIME_PATH="$dir/pulse" HOME="$dir/home" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disable-shm=yes --use-pid-file=no -L "module-null-sink sink_name=vokra_test rate=$rate" \
  -L "module-native-protocol-unix socket=$dir/pulse/native auth-anonymous=1" >"$dir/pulse.log" 2>&1
pulse_pid=$started
export PULSE_SERVER="unix:$dir/pulse/native"
wait_for 10 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
pactl set-default-sink vokra_test >/dev/null || fail "no null sink"

# run_app NAME: the window with the word from the command line, its status lines echoed.
run_app() {
  rm -f "$dir/$1.status"
  start env HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_DATA_HOME="$dir/home/.local/share" DISPLAY="$display" VOKRA_STATUS_LOG="$dir/$1.status" \
    "$app" "$word" >"$dir/app.log" 2>&1
  app_pid=$started
  # A sanitizer build on a busy machine can take many seconds to map its window.
  window=$(on_display timeout 30 xdotool search --sync --onlyvisible --name "ウクライナ語→日本語辞典" | head -n 1)
  [ -n "$window" ] || fail "no window"
  on_display timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
  # The search for the word has ended (the built-in site never answers): the status says so.
  wait_for 30 test -s "$dir/$1.status" || fail "the window's search never ended"
}

run_app played
# Silence played all along keeps the null sink rendering, so that its monitor records from the
# start of the word on, not from the moment an idle sink wakes. Both streams ask for a short
# latency: a sink that renders far ahead rewinds to mix in the word, and its monitor cannot take
# back what it has already recorded, which loses the word's start on a busy machine.
start sh -c "exec pacat -d vokra_test --latency-msec=10 --format=s16le --rate=$rate --channels=1 </dev/zero" \
  2>"$dir/pacat.log"
silence_pid=$started
start parec -d vokra_test.monitor --latency-msec=10 --format=s16le --rate="$rate" --channels=1 \
  "$dir/recording.raw" 2>"$dir/parec.log"
parec_pid=$started
has_stream() { [ -n "$(pactl list short "$1" 2>/dev/null)" ]; }
wait_for 10 has_stream sink-inputs || fail "the silent stream did not start"
wait_for 10 has_stream source-outputs || fail "parec did not start"
sleep 0.3
on_display xdotool key ctrl+r || fail "xdotool could not press the shortcut"
# The voice loads and speaks in well under a second, but a loaded machine (the sanitizer builds'
# runs) can take seconds: the recording goes on until it holds the word, or ten seconds.
heard() { "$probe" check "$dir/recording.raw" "$word" 2>/dev/null; }
wait_for 10 heard || true
sleep 0.5
stop "$parec_pid"
stop "$silence_pid"
"$probe" check "$dir/recording.raw" "$word" || fail "the word was not heard"
! grep -q "音声を再生できません" "$dir/played.status" || fail "playback failed: $(cat "$dir/played.status")"
stop "$app_pid"
stop "$pulse_pid"

# No server: the socket named is not there.
export PULSE_SERVER="unix:$dir/nothing/native"
run_app silent
on_display xdotool key ctrl+r || fail "xdotool could not press the shortcut"
said="音声を再生できません（サウンドサーバーに接続できません）"
wait_for 10 grep -qxF "$said" "$dir/silent.status" || fail "the status line said: $(cat "$dir/silent.status")"
sleep 0.5
[ "$(grep -cxF "$said" "$dir/silent.status")" -eq 1 ] || fail "said more than once: $(cat "$dir/silent.status")"
stop "$app_pid"
echo "speech playback: heard the word through the null sink; without a server the status line said so"
