#!/bin/sh
# Runs a command on a private D-Bus session bus, with nothing else of the user's desktop:
#   dbus_session.sh keyring CMD...  with an unlocked gnome-keyring as the Secret Service
#   dbus_session.sh bare CMD...     with no Secret Service at all, not even one started on demand
#   dbus_session.sh none CMD...     with no session bus at all, and a display that is not there:
#                                   libdbus then looks for a bus by starting dbus-launch
# DISPLAY is unset otherwise, so that no keyring can ask for a password in a dialog.
set -eu
mode=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/home" "$dir/runtime" "$dir/data"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_DATA_HOME="$dir/data"
export XDG_CONFIG_HOME="$dir/home/.config" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
case "$mode" in
  keyring)
    # The keyring's password must not be empty; it unlocks a throw-away login keyring.
    dbus-run-session -- sh -c 'echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' sh "$@"
    ;;
  bare)
    dbus-run-session --config-file="$(dirname "$0")/bare_session.conf" -- "$@"
    ;;
  none)
    DISPLAY=:99 exec "$@"
    ;;
  *)
    echo "usage: $0 keyring|bare|none command..." >&2
    exit 2
    ;;
esac
