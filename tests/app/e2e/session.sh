# Sourced by the scripts that drive the real program against the fake services, after they set
# script_name and logs (see processes.sh): a private folder with a fresh home in it, and the
# steps of the session, called in this order.
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

dir=$(mktemp -d)
home=$dir/home
. "$here/../processes.sh"
mkdir -m 700 "$home" "$dir/runtime"

# start_fakes PROGRAM: the fake site and translation services on their fixed ports.
start_fakes() {
  start "$1" >"$dir/fakes.log" 2>&1
  fakes_pid=$started
  wait_for 5 grep -qx ready "$dir/fakes.log" || fail "the fake services did not start"
}

# start_display WIDTHxHEIGHT: an X server of its own, in display. Without -noreset the server
# would reset, keyboard layout included, whenever its last client disconnects.
start_display() {
  start Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log"
  wait_for 5 test -s "$dir/display" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  display=:$(cat "$dir/display")
  # A Ukrainian keyboard has a key for every letter of a word. Otherwise xdotool remaps a spare
  # key for each letter just before pressing it, and a busy application may read the key with
  # the map of the next letter.
  on_display setxkbmap ua && on_display setxkbmap -query | grep -q '^layout: *ua$' ||
    fail "cannot set the Ukrainian keyboard layout"
}

# start_app PROGRAM: the program on a private session bus without any Secret Service (so that
# the credential store answers "absent" at once), its pid in app_pid and its window in window.
start_app() {
  start dbus-daemon --config-file="$here/../bare_session.conf" --nofork --print-address=3 3>"$dir/bus" 2>"$dir/bus.log"
  wait_for 5 test -s "$dir/bus" || fail "no session bus"
  start env HOME="$home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$dir/bus")" \
    "$1" >"$dir/app.log" 2>&1
  app_pid=$started
  window=$(on_display timeout 10 xdotool search --sync --onlyvisible --name "127.0.0.1 変換" | head -n 1)
  [ -n "$window" ] || fail "no window with the expected title"
}
