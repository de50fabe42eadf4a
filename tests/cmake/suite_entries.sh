#!/bin/sh
# tests/suite_tests.cmake on a program's listing of suites: plain, parameterised and typed ones,
# a suite all of whose cases run alone and one with a case apart. Every case must fall in
# exactly one entry, and a case named to run alone that the program lacks stops the build.
#   suite_entries.sh source-dir
set -eu
script=$1/tests/suite_tests.cmake
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*" >&2; exit 1; }

cat >"$dir/listing" <<'LIST'
Plain.
  One
  Two
Stored/Sizes.
  Fits/0  # GetParam() = 10
  Fits/1  # GetParam() = 40
Typed/0.  # TypeParam = int
  Works
Lonely.
  Alone
Mixed.
  Shared
  Apart
LIST
printf '#!/bin/sh\n[ "$1" = --gtest_list_tests ] && cat "%s"\n' "$dir/listing" >"$dir/program"
chmod +x "$dir/program"
entries() {
  cmake -D PROGRAM="$dir/program" -D OUT="$dir/entries.cmake" -D WORKING_DIR="$dir" \
    -D ALONE="$1" -D PREFIX="$2" -P "$script"
}

entries "Lonely.Alone:Mixed.Apart" "x:" >"$dir/out" 2>&1 || { cat "$dir/out" >&2; fail "the listing was refused"; }
# Each entry as "name filter".
sed -n 's/^add_test(\[==\[\(.*\)\]==\] \[==\[.*\]==\] \[==\[--gtest_filter=\(.*\)\]==\])$/\1 \2/p' \
  "$dir/entries.cmake" >"$dir/got"
cat >"$dir/want" <<'WANT'
x:Plain.* Plain.*
x:Stored/Sizes.* Stored/Sizes.*
x:Typed/0.* Typed/0.*
x:Mixed.* Mixed.*-Mixed.Apart
x:Lonely.Alone Lonely.Alone
x:Mixed.Apart Mixed.Apart
WANT
diff "$dir/want" "$dir/got" >&2 || fail "the entries differ from the expected ones (above)"
[ "$(grep -c "WORKING_DIRECTORY \[==\[$dir\]==\]" "$dir/entries.cmake")" -eq 6 ] ||
  fail "not every entry runs in the program's folder"

if entries "Plain.Three" "" >"$dir/out" 2>&1; then fail "a case to run alone that is missing was accepted"; fi
grep -q "has no case Plain.Three to run alone" "$dir/out" || { cat "$dir/out" >&2; fail "no reason given"; }

printf '#!/bin/sh\nexit 3\n' >"$dir/program"
if entries "" "" >"$dir/out" 2>&1; then fail "a program whose listing fails was accepted"; fi
echo "suite entries: every case in one entry, missing and failing ones refused"
