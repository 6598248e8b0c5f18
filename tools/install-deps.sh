#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the client.
# Safe to run again: apt-get only installs what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libboost-dev libboost-stacktrace-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  libfltk1.3-dev fluid
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libstb-dev libfreetype-dev fonts-dejavu-core
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 mesa-utils
  xvfb xauth xfonts-base xdotool imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq -o=Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}"
