#!/usr/bin/env bash
# Starts the demo server on 127.0.0.1, runs the app against it and stops the server when the app
# ends, however the run ends: the window closed, the tour done or failed, Ctrl-C. With a display the
# app opens its window and keeps its data under the user's home, as a phone keeps an installed
# app's; without one it runs headless along scripts/demo.tour from a fresh data folder, printing a
# line for each screen it comes to and writing screenshots numbered in the tour's order.
#
# The server's log, where the SMS codes it sends are, is out/demo-server.log for the headless run and
# out/demo-server-window.log for the window's, so that neither run overwrites the other's.
#
#   GAMEBOX_DEMO_PORT  the server's port (8650)
#   GAMEBOX_DEMO_OUT   the folder for the server's logs, the tour's data and screenshots (out)
#   TZ                 the time zone of both (Asia/Shanghai, the operator's)
set -euo pipefail
# The server prints some dates and the app others from the same moments, each in its local zone:
# one zone for both prints one day for one moment on every screen.
export TZ=${TZ:-Asia/Shanghai}
build_dir=${1:-build/release}
port=${GAMEBOX_DEMO_PORT:-8650}
cd "$(dirname "$0")/.."
out=${GAMEBOX_DEMO_OUT:-out}
in_window=0
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && in_window=1
log=$out/demo-server.log
((in_window)) && log=$out/demo-server-window.log
# The server says it listens within a fraction of a second; a loaded machine may take many seconds
# just to load a program.
start_limit=60
mkdir -p "$out"

server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  fi
}
trap stop_server EXIT
trap 'stop_server; exit 130' INT
trap 'stop_server; exit 143' TERM
trap 'stop_server; exit 129' HUP

# The server also ends should this script be killed outright, where it can run no trap.
with_parent=()
if command -v setpriv >/dev/null 2>&1; then
  with_parent=(setpriv --pdeathsig TERM)
fi
server_args=(--port "$port")
# The headless tour types the known codes: every SMS code 123456, every captcha picture 2468.
((in_window)) || server_args+=(--fixed-codes)
"${with_parent[@]}" "$build_dir/server/gamebox-demo-server" "${server_args[@]}" > "$log" 2>&1 &
server=$!

# The server's own line is the sign that it listens: a port that merely takes connections may be
# another program's.
started_at=$SECONDS
until grep -q '^gamebox demo server on ' "$log"; do
  if ! kill -0 "$server" 2>/dev/null; then
    status=0
    wait "$server" || status=$?
    server=
    echo "The demo server did not start (exit status $status). Its log, $log:" >&2
    sed 's/^/  /' "$log" >&2
    if grep -q 'already in use' "$log"; then
      echo "Another program listens on port $port, perhaps a demo server that still runs. Stop it, or choose a free port: GAMEBOX_DEMO_PORT=8651 make run" >&2
    fi
    exit 1
  fi
  if (( SECONDS - started_at >= start_limit )); then
    echo "The demo server did not say that it listens within $start_limit seconds. Its log, $log:" >&2
    sed 's/^/  /' "$log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "Demo server on http://127.0.0.1:$port (its log: $log)"

# The demo game's screenshots come from an address without a port, as the app asks of them.
app=("$build_dir/gamebox" --base-url "http://127.0.0.1:$port" --connect-to "pictures.gamebox.test:80:127.0.0.1:$port")
if ((in_window)); then
  echo "Opening the app's window on ${DISPLAY:-$WAYLAND_DISPLAY}; close it to end. The codes the server sends by SMS or e-mail are in its log."
  status=0
  "${app[@]}" || status=$?
  # The app said why it could not start (a display that cannot be opened, say); what to do instead
  # is this script's to say.
  if ((status == 2)); then
    echo "The app did not start; its reason is above. Without a window, \`DISPLAY= WAYLAND_DISPLAY= make run\` takes the headless tour." >&2
  fi
  exit "$status"
else
  echo "No display: the app takes its tour headless; screenshots go to $out/screens/."
  rm -rf "$out/demo-data" "$out/screens"
  "${app[@]}" --headless --data "$out/demo-data" --tour scripts/demo.tour --shots "$out/screens" --number-shots
  echo "$(find "$out/screens" -name '*.png' | wc -l) screenshots, numbered in the tour's order, in $out/screens/"
fi
