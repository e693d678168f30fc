#!/usr/bin/env bash
# Redraws the app's own artwork into resources/ and the demo server's pictures into
# server/fixtures/images/, and the demo tour's photo into scripts/ (the PNG files are committed).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target make-artwork
"$build_dir/tools/make-artwork" resources server/fixtures/images scripts
