#!/usr/bin/env bash
# Builds the programs a user needs (not the tests), installs them
# (/usr/local: tesout on the PATH) and runs the main job on the shipped
# example base: the sign design plotted on the default device into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tesout_programs
cmake --install build >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/CMakeCache.txt)
mkdir -p out
# The sign on the example base's default device (the HPGL vinyl cutter),
# written to a file instead of the cutter's serial port.
"$prefix/bin/tesout" devices --base "$prefix/share/tesout/base"
"$prefix/bin/tesout" plot --base "$prefix/share/tesout/base" --output out/sign.plt examples/base/designs/sign.tsd
echo "The cutter's command stream is in out/sign.plt; tesout is installed in $prefix/bin."
echo "Your own base directory, to change and plot from: tesout init (see tesout init --help)."
