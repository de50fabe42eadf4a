#!/bin/sh
# Runs the real binary with no display at all: --version and --help answer on standard output,
# a command line it cannot follow fails with status 2 and a reason on standard error, and none
# of them opens a window.
#   command_line.sh path/to/vokra-ja expected-version
set -eu
app=$1
version=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/home" "$dir/runtime"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "$*" >&2; exit 1; }

[ "$("$app" --version)" = "vokra-ja $version" ] || fail "--version printed '$("$app" --version 2>&1)'"
"$app" --help >"$dir/out" 2>"$dir/err" || fail "--help failed"
grep -q -- '--selection' "$dir/out" || fail "--help does not name --selection"
grep -q 'vokra-ja' "$dir/out" || fail "--help does not name the program"
[ ! -s "$dir/err" ] || fail "--help wrote to standard error: $(cat "$dir/err")"

status=0
"$app" --no-such-option >"$dir/out" 2>"$dir/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option gave status $status"
[ ! -s "$dir/out" ] || fail "an unknown option wrote to standard output"
grep -q 'no-such-option' "$dir/err" || fail "the error does not name the option: $(cat "$dir/err")"
[ -z "$(ls -A "$HOME")" ] || fail "the home folder was touched: $(ls -A "$HOME")"
echo "command line answered without a display"
