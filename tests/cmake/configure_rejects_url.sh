#!/bin/sh
# A configure step with a bad site address stops, names the setting and says what is wrong,
# and one with a good address gets past the check.
#   configure_rejects_url.sh source-dir
set -eu
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*" >&2; exit 1; }

if cmake -S "$source" -B "$dir/bad" -DVOKRA_BASE_URL=example.org >"$dir/out" 2>&1; then
  fail "the configure step accepted VOKRA_BASE_URL=example.org"
fi
grep -q 'VOKRA_BASE_URL is "example.org", which cannot be used: it has no scheme' "$dir/out" ||
  { cat "$dir/out" >&2; fail "the configure step failed without saying why"; }

# Only the check is wanted here: the program's own parts are left out to keep the run short.
cmake -S "$source" -B "$dir/good" -DVOKRA_BASE_URL=https://example.org/ -DVOKRA_BUILD_APP=OFF \
  -DVOKRA_BUILD_TESTS=OFF -DVOKRA_BUILD_BENCH=OFF >"$dir/out" 2>&1 ||
  { cat "$dir/out" >&2; fail "the configure step rejected https://example.org/"; }
echo "configure step: bad site address stopped, good one passed"
