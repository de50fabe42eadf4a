#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 in build-fuzz and runs each for FUZZ_SECONDS
# (default 30) on a corpus seeded from the text fixtures. Exits non-zero if any fuzzer fails.
# FUZZ_TARGETS names the targets (default "extract_lines split_segments page_shape").
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-30}"
fixtures="$root/tests/text/fixtures/lines"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVOKRA_FUZZ=ON \
  -DVOKRA_BUILD_APP=OFF -DVOKRA_BUILD_TESTS=OFF -DVOKRA_BUILD_BENCH=OFF >/dev/null
targets=(${FUZZ_TARGETS:-extract_lines split_segments page_shape})
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# The corpora grow while fuzzing; they live in a temporary folder, never in the repository.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/extract_lines" "$work/split_segments" "$work/artifacts"
cp "$fixtures"/*.html "$work/extract_lines/"
cp -r "$work/extract_lines" "$work/page_shape"
# One line of text a seed for the segmentation.
awk -v dir="$work/split_segments" 'NF { n++; file = dir "/line_" n; print > file; close(file) }' \
  "$fixtures"/*.html "$fixtures"/*.json

status=0
for name in "${targets[@]}"; do
  echo "fuzz_$name: ${seconds}s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/$name" >"$work/$name.log" 2>&1; then
    status=1
    tail -n 40 "$work/$name.log"
    for artifact in "$work"/artifacts/*; do
      [ -e "$artifact" ] && cp "$artifact" "$build/" && echo "kept $build/$(basename "$artifact")"
    done
  else
    grep -E "^(stat::number_of_executed_units|Done)" "$work/$name.log" || true
  fi
done
exit "$status"
