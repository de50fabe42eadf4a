#!/bin/sh
# Starts the real application under Xvfb with a home folder of its own, checks that its window
# appears with the right title, and keeps the picture that the application takes of it.
#   smoke.sh path/to/vokra-ja site-host picture.png
set -eu
app=$1
host=$2
picture=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/home" "$dir/runtime"
rm -f "$picture"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" LC_ALL=C.UTF-8 VOKRA_SCREENSHOT="$picture" APP="$app" TITLE="ウクライナ語→日本語辞典（$host 変換）"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

# Inside the X session: the title is looked for while the application waits to take its picture.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$APP" & pid=$!
  found=no
  for _ in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -qF "\"$TITLE\""; then found=yes; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
  [ "$found" = yes ] || { echo "no window with the expected title" >&2; exit 1; }
  exit "$status"
'
[ -s "$picture" ] || { echo "no picture at $picture" >&2; exit 1; }
[ "$(cat "$HOME/.vokra_ja.json")" = '{"font_size": 18}' ] || { echo "settings file not written" >&2; exit 1; }
echo "window picture: $picture"
