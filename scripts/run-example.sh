#!/usr/bin/env bash
# Builds the project and runs the main job on the shipped example base:
# the sign design plotted on the default device into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p out
# The sign on the example base's default device (the HPGL vinyl cutter),
# written to a file instead of the cutter's serial port.
build/apps/tesout/tesout devices --base examples/base
build/apps/tesout/tesout plot --base examples/base --output out/sign.plt examples/base/designs/sign.tsd
echo "The cutter's command stream is in out/sign.plt"
