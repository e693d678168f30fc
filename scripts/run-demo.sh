#!/usr/bin/env bash
# Starts the demo server and the app against it. Until the app host is built, says what it will do.
set -euo pipefail
build_dir=${1:-build/release}
if [ ! -x "$build_dir/gamebox" ]; then
  echo "The app host is not built yet: 'make run' will start the demo server on 127.0.0.1:8650"
  echo "and run the gamebox app against it once they exist."
  exit 0
fi
