#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the application need.
# Idempotent: when everything is present it does nothing and prints nothing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qtkeychain-qt6-dev
  libcurl4-openssl-dev libssl-dev ca-certificates
  libgumbo-dev libuchardet-dev libicu-dev nlohmann-json3-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth dbus gnome-keyring fonts-noto-cjk fonts-noto-core fonts-dejavu-core
  xdotool imagemagick libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  libsqlite3-dev zlib1g-dev qt6-translations-l10n fonts-dejavu-extra
  desktop-file-utils appstream lintian librsvg2-bin x11-utils
  libhunspell-dev hunspell-uk
  libespeak-ng-dev espeak-ng-data
  libpulse-dev pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
