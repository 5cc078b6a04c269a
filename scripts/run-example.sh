#!/usr/bin/env bash
# Builds the project and runs the main job on the shipped example base:
# the sign design plotted on the default device into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/apps/tesout/tesout ]; then
  mkdir -p out
  build/apps/tesout/tesout plot --base examples/base --output out/sign.out examples/base/designs/sign.tsd
  echo "output written to out/sign.out"
else
  echo "built build/libtesout.so; the tesout program is not part of this build yet"
fi
