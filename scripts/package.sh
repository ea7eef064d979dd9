#!/usr/bin/env bash
# Builds the Debian package build/canopy_VERSION_ARCH.deb from the optimised
# build in build/ (configuring and building it first when needed), then checks
# it with lintian (no error allowed) and its software-centre entry with
# appstreamcli. Installs lintian and appstream when they are missing (as root,
# or with sudo).
#
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
for p in lintian appstream dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "package: installing ${need[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# The same optimised build as the play and test commands (nothing to do after them).
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb="build/canopy_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd build && cpack -G DEB >cpack.log 2>&1) || { cat build/cpack.log; exit 1; }
[ -e "$deb" ] || { echo "package: cpack made no $deb"; cat build/cpack.log; exit 1; }

# lintian exits non-zero on any error; warnings and notes are shown.
lintian --display-info "$deb"

# The software-centre entry as packed (version and date filled in), with the
# desktop entry it launches, validated offline: the screenshot addresses are
# placeholders that nothing serves yet.
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"

echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Package Version Architecture Section Depends Installed-Size
