#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Run as root (or with sudo available); on a machine that has them all it does nothing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config git
  libsdl2-dev zlib1g-dev libjpeg62-turbo-dev libvorbisidec-dev libpng-dev
  libgtest-dev googletest libbenchmark-dev
  libvorbis-dev libogg-dev libcairo2-dev libpixman-1-dev libfreetype-dev fonts-dejavu-core
  clang libclang-rt-14-dev
  xvfb xdotool
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
