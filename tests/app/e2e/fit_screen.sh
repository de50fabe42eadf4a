#!/bin/sh
# The real window at text size 40 on a 1366×768 screen under a window manager (openbox): its
# frame, title bar included, stays within the work area when it opens, and still once a
# misspelling has brought up the "もしかして" line above the result.
#   fit_screen.sh path/to/vokra-ja-e2e path/to/vokra-e2e-fakes
set -eu
app=$1
fakes=$2
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

dir=$(mktemp -d)
home=$dir/home
script_name=fit_screen
logs="fakes wm app"
. "$here/../processes.sh"
mkdir -m 700 "$home" "$dir/runtime"
printf '{"font_size": 40}' >"$home/.vokra_ja.json"

start "$fakes" >"$dir/fakes.log" 2>&1
wait_for 5 grep -qx ready "$dir/fakes.log" || fail "the fake services did not start"
start Xvfb -displayfd 3 -noreset -screen 0 1366x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log"
wait_for 5 test -s "$dir/display" || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
display=:$(cat "$dir/display")
start env DISPLAY="$display" openbox >"$dir/wm.log" 2>&1
wait_for 5 on_display sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
# Every letter of the word on a key of its own (see e2e.sh).
on_display setxkbmap ua || fail "cannot set the Ukrainian keyboard layout"
start dbus-daemon --config-file="$here/../bare_session.conf" --nofork --print-address=3 3>"$dir/bus" 2>"$dir/bus.log"
wait_for 5 test -s "$dir/bus" || fail "no session bus"

start env HOME="$home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$dir/bus")" \
  "$app" >"$dir/app.log" 2>&1
window=$(on_display timeout 10 xdotool search --sync --onlyvisible --name "127.0.0.1 変換" | head -n 1)
[ -n "$window" ] || fail "no window with the expected title"

# The numbers after "NAME(CARDINAL) = " of a property.
cardinals() { on_display xprop "$@" | sed -n 's/^[^=]*= //p' | tr -d ' ' | tr ',' ' '; }

# The frame (the window with the extents that the window manager adds) within the work area.
frame_fits() {
  set -- $(on_display xwininfo -id "$window" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p') \
    $(cardinals -id "$window" _NET_FRAME_EXTENTS) $(cardinals -root _NET_WORKAREA)
  [ $# -ge 12 ] || return 1
  placed="window ${3}x$4 at $1,$2, frame extents $5 $6 $7 $8 (left right top bottom), work area ${11}x${12} at $9,${10}"
  [ $(($1 - $5)) -ge "$9" ] && [ $(($2 - $7)) -ge "${10}" ] &&
    [ $(($1 + $3 + $6)) -le $(($9 + ${11})) ] && [ $(($2 + $4 + $8)) -le $((${10} + ${12})) ]
}

least_height() { on_display xprop -id "$window" WM_NORMAL_HINTS | sed -n 's/.*minimum size: [0-9]* by //p'; }
least_height_changed() { [ "$(least_height)" != "$opening" ]; }

placed="never framed"
wait_for 5 frame_fits || fail "at size 40 the frame reaches past the screen on opening: $placed"
wait_for 5 grep -qx "GET /" "$dir/fakes.log" || fail "the site's home page was never fetched"
opening=$(least_height)
on_display timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
on_display xdotool type --delay 50 "котт" && on_display xdotool key Return || fail "xdotool could not type"
# The line of suggestions raises the window's least height.
wait_for 15 least_height_changed || fail "no もしかして line came up (least height $opening, now $(least_height))"
# The window manager's answer to the new size.
sleep 1
frame_fits || fail "at size 40 the frame reaches past the screen with the もしかして line: $placed"
echo "the frame fits the work area: $placed"
