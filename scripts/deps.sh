#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (run as root on
# a fresh Debian 12 machine; a no-op when everything is there).
#   --bench-peers   also the peers that bench/run.sh measures against
#                   (pstoedit, Inkscape with its Python export extensions,
#                   dxf2gcode); the tests do not need them
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcups2-dev cups cups-client cups-bsd cups-core-drivers hp2xx binutils procps time linuxcnc-uspace
          libcairo2-dev qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core xvfb xdotool
          libxml2-dev libsvgpp-dev libboost-dev libdxflib-dev librsvg2-bin libpng-dev python3-ezdxf
          libpolyclipping-dev)
if [ "${1:-}" = "--bench-peers" ]; then
  packages+=(pstoedit inkscape python3-lxml python3-numpy python3-cssselect dxf2gcode)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
