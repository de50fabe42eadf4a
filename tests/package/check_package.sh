#!/usr/bin/env bash
# Checks a built Debian package: lintian finds no error (its warnings and notes are listed), the
# files are those of the installed tree and pass its checks, the dependencies name what the
# window needs beyond its libraries, and the packaged program starts and shows its window
# under Xvfb. As root (CI, a throw-away machine) the package is installed with apt-get, run
# from PATH and removed again; otherwise the program is run from the unpacked files.
#   check_package.sh package.deb site-host picture.png
set -euo pipefail
deb=$(realpath "$1")
host=$2
picture=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "$*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Lintian's own check for root is about unpacking untrusted sources; this package is our own.
lintian --fail-on error --display-info "$deb" >"$tmp/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian" | sed 's/^/lintian: /' || true
[ "${status:-0}" -eq 0 ] || fail "lintian found errors in $deb"

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-noto-core fonts-dejavu-core fonts-noto-cjk qt6-translations-l10n ca-certificates hunspell-uk espeak-ng-data libespeak-ng1 libpulse0 libqt6widgets6 libqt6keychain1 libhunspell-1.7-0; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed: $depends"
done
[ "$(basename "$deb")" = "vokra-ja_${version}_amd64.deb" ] || fail "unexpected package file name $(basename "$deb")"

dpkg-deb -x "$deb" "$tmp/root"
"$here/../install/check_tree.sh" "$tmp/root" "$here/../install/installed_files.txt" "$version"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed; the unpacked program is started instead"
  "$here/../app/smoke.sh" "$tmp/root/usr/bin/vokra-ja" "$host" "$picture"
  exit 0
fi
if dpkg-query -W -f='${Status}' vokra-ja 2>/dev/null | grep -q 'install ok installed'; then
  fail "vokra-ja is already installed on this machine; remove it before the package test"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "$deb" >"$tmp/apt" 2>&1 || { cat "$tmp/apt" >&2; fail "apt-get install failed"; }
removed=no
remove() { [ "$removed" = yes ] || apt-get remove -y -qq vokra-ja >/dev/null 2>&1; removed=yes; }
trap 'remove; rm -rf "$tmp"' EXIT
[ "$(command -v vokra-ja)" = /usr/bin/vokra-ja ] || fail "vokra-ja is not on PATH after the install"
[ "$(vokra-ja --version)" = "vokra-ja $version" ] || fail "vokra-ja --version printed $(vokra-ja --version)"
"$here/../app/smoke.sh" "$(command -v vokra-ja)" "$host" "$picture"
remove
[ ! -e /usr/bin/vokra-ja ] || fail "/usr/bin/vokra-ja is still there after apt-get remove"
echo "package $(basename "$deb"): installed, run from PATH, removed"
