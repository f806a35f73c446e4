#!/bin/sh
# Installs the Debian packages that building, running and testing the tool need. Run as root.
set -e
packages="cmake ninja-build g++ pkg-config
  libx11-dev libxext-dev libxrandr-dev libcairo2-dev libfontconfig-dev libfreetype-dev zlib1g-dev
  fonts-wine fonts-dejavu-core fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox tint2 xdotool x11-utils wmctrl imagemagick
  clang libclang-rt-14-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "scripts/deps.sh: these packages are missing and installing them needs root:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing
