#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev clang libclang-rt-14-dev
  libsdl1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev libsdl-image1.2-dev
  libexpat1-dev libphysfs-dev libstb-dev libpng-dev fonts-dejavu-core
  libtcod-dev sox vorbis-tools xvfb
  libpng-dev libjpeg-dev zlib1g-dev libvorbis-dev libogg-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
