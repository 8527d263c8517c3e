#!/usr/bin/env bash
# Sets up, builds and runs Vesperin. The loopback demo space site (tests/demo_site) is
# started first, on the port the build was configured with, and stopped when the window
# closes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build=${VESPERIN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target vesperin -j"$(nproc)"

site_pid=""
stop_site() {
  if [ -n "$site_pid" ]; then
    kill "$site_pid" 2>/dev/null || true
    wait "$site_pid" 2>/dev/null || true
  fi
}
trap stop_site EXIT

if [ -f tests/demo_site/server.py ]; then
  port=$(cmake -L -N "$build" 2>/dev/null | sed -n 's/^VESPERIN_DEMO_PORT:STRING=//p')
  port=${port:-8765}
  python3 tests/demo_site/server.py --port "$port" &
  site_pid=$!
  # Wait (at most five seconds) until the site answers, so the first page loads.
  for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    if ! kill -0 "$site_pid" 2>/dev/null; then
      echo "run: the demo site did not start (is port $port taken?)" >&2
      site_pid=""
      break
    fi
    sleep 0.1
  done
fi

"$build/app/vesperin"
