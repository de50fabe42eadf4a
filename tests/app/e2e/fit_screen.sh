#!/bin/sh
# The real window at text size 40 on a 1366×768 screen under a window manager (openbox): its
# frame, title bar included, stays within the work area when it opens, and still once a
# misspelling has brought up the "もしかして" line above the result.
#   fit_screen.sh path/to/vokra-ja-e2e path/to/vokra-e2e-fakes
set -eu
app=$1
fakes=$2
script_name=fit_screen
logs="fakes wm app"
. "$(dirname "$0")/session.sh"
printf '{"font_size": 40}' >"$home/.vokra_ja.json"

start_fakes "$fakes"
start_display 1366x768
start env DISPLAY="$display" openbox >"$dir/wm.log" 2>&1
wait_for 5 on_display sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
start_app "$app"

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
on_display xdotool type --delay 50 "котт" || fail "xdotool could not type"
# The line of suggestions raises the window's least height. The forms dictionary loads behind
# the window, and a search that ends before it is there offers none: the search is repeated.
for _ in 1 2 3 4; do
  on_display xdotool key Return || fail "xdotool could not press Return"
  wait_for 5 least_height_changed && break
done
least_height_changed || fail "no もしかして line came up (least height $opening, now $(least_height))"
# The window manager's answer to the new size.
sleep 1
frame_fits || fail "at size 40 the frame reaches past the screen with the もしかして line: $placed"
echo "the frame fits the work area: $placed"
