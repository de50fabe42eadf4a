#!/bin/sh
# Checks an installed tree of the application, prefix /usr, under a root folder: exactly the
# expected files, a desktop entry and AppStream data that their validators accept, icons of
# the sizes their folders name, the Japanese user guide, and a manual page that renders cleanly,
# points to the guide and names every option of the binary's --help. Used on a staging install and on the files of the Debian package.
#   check_tree.sh root expected-files version
set -eu
root=$1
expected=$2
version=$3
fail() { echo "$*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/files"
LC_ALL=C sort "$expected" | diff -u - "$tmp/files" >&2 || fail "the installed files differ from $expected (- expected, + installed)"

# Not even a hint: a second main category would put the entry into two menus.
desktop=$root/usr/share/applications/vokra-ja.desktop
desktop-file-validate "$desktop" >"$tmp/desktop" 2>&1 || { cat "$tmp/desktop" >&2; fail "desktop-file-validate failed"; }
[ ! -s "$tmp/desktop" ] || { cat "$tmp/desktop" >&2; fail "desktop-file-validate reported warnings or hints"; }

# The component's ID is the desktop entry's name, which the window and the menu share; AppStream
# would prefer a reverse domain name, which this project does not have.
metainfo=$root/usr/share/metainfo/vokra-ja.metainfo.xml
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" >"$tmp/appstream" 2>&1 ||
  { cat "$tmp/appstream" >&2; fail "appstreamcli validate failed"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream data has no release $version"
sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" >"$tmp/release"
for news in 履歴 単語帳 --selection 'Debian パッケージ' history 'word book' 'Debian package'; do
  grep -q -- "$news" "$tmp/release" || fail "the notes of release $version do not name: $news"
done
grep -q '<launchable type="desktop-id">vokra-ja.desktop</launchable>' "$metainfo" || fail "the AppStream data does not launch vokra-ja.desktop"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the AppStream data does not name the licence GPL-3.0-or-later"
copyright=$root/usr/share/doc/vokra-ja/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$copyright" || fail "the copyright file is not in Debian's machine-readable format"
grep -q 'SPDX-License-Identifier: GPL-3.0-or-later$' "$copyright" || fail "the copyright file lacks the SPDX identifier"
grep -q '^License: GPL-3.0-or-later$' "$copyright" || fail "the copyright file does not license the files under GPL-3.0-or-later"
for key in 'Exec=vokra-ja' 'Icon=vokra-ja' 'StartupWMClass=vokra-ja' 'Name\[ja\]=ウクライナ語→日本語辞典'; do
  grep -q "^$key\$" "$desktop" || fail "the desktop entry lacks $key"
done

for png in "$root"/usr/share/icons/hicolor/*/apps/vokra-ja.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
done

# The Japanese user guide: the README's part for users, readable UTF-8, and named by the manual page.
guide=/usr/share/doc/vokra-ja/README.ja.md.gz
gzip -dc "$root$guide" >"$tmp/guide" || fail "$guide is not gzip"
iconv -f UTF-8 -t UTF-8 "$tmp/guide" >/dev/null || fail "$guide is not UTF-8"
for heading in '## 使い方' '### 検索' '### 履歴と単語帳' '### ファイルの場所'; do
  grep -q "^$heading\$" "$tmp/guide" || fail "$guide lacks the section $heading"
done
! grep -q '^## For developers' "$tmp/guide" || fail "$guide holds the developers' part"

man=$root/usr/share/man/man1/vokra-ja.1.gz
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$man" >"$tmp/man" 2>"$tmp/man-warnings"
[ ! -s "$tmp/man-warnings" ] || { cat "$tmp/man-warnings" >&2; fail "the manual page renders with warnings"; }
grep -q "vokra-ja $version" "$tmp/man" || fail "the manual page is not of version $version"
grep -q -F "$guide" "$tmp/man" || fail "the manual page does not name $guide"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp" "$root/usr/bin/vokra-ja" --help >"$tmp/help"
options=$(grep -o -E -- '--[a-z][a-z-]*' "$tmp/help" | sort -u)
[ -n "$options" ] || fail "--help names no options"
for option in $options; do
  grep -q -- "$option" "$tmp/man" || fail "the manual page does not describe $option"
done
echo "installed tree: $(wc -l <"$tmp/files") files checked"
