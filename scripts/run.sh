#!/usr/bin/env bash
# Sets up, builds and runs Vesperin.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build=${VESPERIN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
if [ -x "$build/app/vesperin" ]; then
  exec "$build/app/vesperin"
fi
echo "Vesperin is built up to its libraries; the window is not part of this build yet."
echo "When it is, this command starts the loopback demo space site and opens the main window on it."
