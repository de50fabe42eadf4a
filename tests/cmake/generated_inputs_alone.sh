#!/bin/sh
# Every target that compiles files made by another folder's rules builds alone on a clean
# configure with CMake's default generator (Unix Makefiles), which, unlike Ninja, sees such
# files only through a dependency on the target that makes them. A missing one fails here every
# time rather than at random in a parallel build.
#   generated_inputs_alone.sh source-dir
set -eu
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*" >&2; exit 1; }

cmake -S "$source" -B "$dir/b" -G "Unix Makefiles" -DVOKRA_BUILD_TESTS=OFF -DVOKRA_BUILD_BENCH=OFF \
  >"$dir/out" 2>&1 || { cat "$dir/out" >&2; fail "the configure step failed"; }
# Qt names the objects of each resource file <target>_resources_<n>.
targets=$(cmake --build "$dir/b" --target help | sed -n 's/^\.\.\. \([A-Za-z0-9_]*_resources_[0-9]*\)$/\1/p')
[ -n "$targets" ] || fail "no resource targets found: the check would test nothing"
for target in $targets; do
  rm -rf "$dir/b"
  cmake -S "$source" -B "$dir/b" -G "Unix Makefiles" -DVOKRA_BUILD_TESTS=OFF -DVOKRA_BUILD_BENCH=OFF \
    >"$dir/out" 2>&1 || { cat "$dir/out" >&2; fail "the configure step failed"; }
  cmake --build "$dir/b" --target "$target" >"$dir/out" 2>&1 ||
    { tail -20 "$dir/out" >&2; fail "$target does not build alone on a clean configure"; }
  echo "$target builds alone"
done
