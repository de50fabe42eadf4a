#!/bin/sh
# Runs the real binary with no display at all: --version and --help answer on standard output,
# a command line it cannot follow fails with status 2 and a reason on standard error, a start
# without a usable display fails with status 1 and a Japanese reason, and none of them opens a
# window.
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
grep -q '\[単語\]' "$dir/out" || fail "--help does not name the word in Japanese: $(cat "$dir/out")"
! grep -q 'WORD' "$dir/out" || fail "--help says WORD: $(cat "$dir/out")"

# No display named; a display that is not there; a platform plugin that cannot start.
#   no_window TEXT-OF-THE-REASON [VARIABLE=VALUE...]
no_window() {
    expected=$1
    shift
    status=0
    env "$@" "$app" слово >"$dir/out" 2>"$dir/err" || status=$?
    [ "$status" -eq 1 ] || fail "$* gave status $status: $(cat "$dir/err")"
    [ ! -s "$dir/out" ] || fail "$* wrote to standard output: $(cat "$dir/out")"
    grep -q '^vokra-ja: .*ウィンドウを開けません' "$dir/err" || fail "$* gave no Japanese reason: $(cat "$dir/err")"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$* printed more than its reason: $(cat "$dir/err")"
    grep -q -- "$expected" "$dir/err" || fail "$* does not name what it tried: $(cat "$dir/err")"
}
no_window 'DISPLAY も WAYLAND_DISPLAY'
no_window 'DISPLAY=:7391' DISPLAY=:7391
no_window 'no-such-platform' QT_QPA_PLATFORM=no-such-platform

status=0
"$app" --no-such-option >"$dir/out" 2>"$dir/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option gave status $status"
[ ! -s "$dir/out" ] || fail "an unknown option wrote to standard output"
grep -q 'no-such-option' "$dir/err" || fail "the error does not name the option: $(cat "$dir/err")"
[ -z "$(ls -A "$HOME")" ] || fail "the home folder was touched: $(ls -A "$HOME")"
echo "command line answered without a display"
