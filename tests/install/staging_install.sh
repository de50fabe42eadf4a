#!/bin/sh
# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks the tree.
#   staging_install.sh build-dir expected-files version
set -eu
build=$1
here=$(dirname "$0")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
"$here/check_tree.sh" "$root" "$2" "$3"
