#!/usr/bin/env bash
# Compares what the program reads from pages over gumbo's DOM and over myhtml's (lines, forms,
# payloads) and lists the inputs on which they differ. Exits non-zero if any does.
#   compare_parsers.sh BUILD_DIR INPUT...    (an input is a file, a folder of files, or page:N)
set -euo pipefail
build=$1
shift
cmake --build "$build" --target reference_dump candidate_dump >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/html/reference_dump" "$work/gumbo" "$@"
"$build/tests/html/candidate_dump" "$work/myhtml" "$@"

differ=0
n=0
while IFS= read -r name; do
  n=$((n + 1))
  if ! cmp -s "$work/gumbo/$n" "$work/myhtml/$n"; then
    differ=$((differ + 1))
    echo "differs: $name"
  fi
done <"$work/gumbo/names"
echo "$differ of $n inputs differ"
[ "$differ" -eq 0 ]
