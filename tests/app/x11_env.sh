#!/bin/sh
# Runs a command as private_env.sh does, but inside an Xvfb session on Qt's X11 platform, for
# what needs a real desktop selection. VOKRA_X11 tells the tests that X11 is there.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config"
export XDG_DATA_HOME="$dir/home/.local/share" QT_QPA_PLATFORM=xcb VOKRA_X11=1 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
