#!/bin/sh
# Runs a command with a home folder and runtime folder of its own, on Qt's offscreen platform
# and without any display, so that no test can touch the user's files or open a window. The
# offscreen platform has the two screens of screens.json: a laptop's and a desktop's.
set -eu
screens=$(cd "$(dirname "$0")" && pwd)/screens.json
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config"
export XDG_DATA_HOME="$dir/home/.local/share" QT_QPA_PLATFORM="offscreen:configfile=$screens"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
"$@"
