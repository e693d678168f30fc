#!/usr/bin/env bash
# Builds targets in a build folder and shows the progress in a few lines instead of every compile
# command. The whole output goes to build.log in that folder; when the build fails, its errors are
# shown.
#   scripts/build-quietly.sh BUILD_DIR JOBS TARGET...
set -uo pipefail
build_dir=$1
jobs=$2
shift 2
log=$build_dir/build.log
targets=$(printf '%s, ' "$@")
targets=${targets%, }

cmake --build "$build_dir" -j "$jobs" --target "$@" 2>&1 | tee "$log" | {
  next=0
  while IFS= read -r line; do
    # Ninja numbers its steps: "[12/81] Building CXX object ...".
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      step=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      percent=$((step * 100 / total))
      if ((percent >= next)); then
        echo "Building $targets: $percent%"
        next=$(((percent / 25 + 1) * 25))
      fi
    fi
  done
}
status=${PIPESTATUS[0]}
if ((status != 0)); then
  echo "The build failed. Its errors (all of its output is in $log):" >&2
  grep -E -A4 'error|FAILED' "$log" | head -60 >&2
fi
exit "$status"
