#!/usr/bin/env bash
# Starts the demo server on 127.0.0.1, runs the app against it and stops the server when the app
# ends. With a display the app opens its window and keeps its data under the user's home, as a
# phone keeps an installed app's; without one it runs headless along scripts/demo.tour from a fresh
# data folder, printing each step and writing screenshots to out/screens/.
set -euo pipefail
build_dir=${1:-build/release}
port=${GAMEBOX_DEMO_PORT:-8650}
cd "$(dirname "$0")/.."
mkdir -p out

"$build_dir/server/gamebox-demo-server" --port "$port" > out/demo-server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

# The server says when it listens. A port that merely takes connections may be another program's,
# so only that line counts.
for _ in $(seq 200); do
  if grep -q '^gamebox demo server on ' out/demo-server.log 2>/dev/null; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "The demo server did not start (is port $port taken? set GAMEBOX_DEMO_PORT):" >&2
    cat out/demo-server.log >&2
    exit 1
  fi
  sleep 0.05
done
if ! grep -q '^gamebox demo server on ' out/demo-server.log; then
  echo "The demo server did not start within 10 seconds:" >&2
  cat out/demo-server.log >&2
  exit 1
fi
echo "Demo server on http://127.0.0.1:$port (its log: out/demo-server.log)"

# The demo game's screenshots come from an address without a port, as the app asks of them.
app=("$build_dir/gamebox" --base-url "http://127.0.0.1:$port" --connect-to "pictures.gamebox.test:80:127.0.0.1:$port")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the app's window; close it to end."
  "${app[@]}"
else
  echo "No display: a headless tour of the app; screenshots go to out/screens/."
  rm -rf out/demo-data out/screens
  "${app[@]}" --headless --data out/demo-data --tour scripts/demo.tour --shots out/screens
  echo "Screenshots: $(ls out/screens | tr '\n' ' ')"
fi
