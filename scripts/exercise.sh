#!/usr/bin/env bash
# Runs the random exerciser of the running app (a test of the sanitized test build) over many seeds
# for many acts each, JOBS processes at once. A failing run's log, with its seed and acts to replay, is
# printed and kept in build/.
#   scripts/exercise.sh TEST_BUILD_DIR SEEDS STEPS [JOBS]     (SEEDS: "N" or "FIRST-LAST")
set -euo pipefail
build_dir=$1
seeds=$2
steps=$3
jobs=${4:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export GAMEBOX_EXERCISE_SEEDS=$seeds GAMEBOX_EXERCISE_STEPS=$steps

pids=()
for shard in $(seq 0 $((jobs - 1))); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard "$build_dir/tests/test_app" \
    --gtest_filter='Seeds/RandomExerciserTest.*' >"$scratch/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for shard in "${!pids[@]}"; do
  if wait "${pids[$shard]}"; then
    echo "exercise shard $shard: $(grep -c '^\[       OK \]' "$scratch/$shard.log" || true) seeds of $steps acts passed"
  else
    failed=1
    cp "$scratch/$shard.log" "$root/build/exercise-$shard.log"
    echo "exercise shard $shard FAILED; its log is in build/exercise-$shard.log; its last lines:" >&2
    tail -120 "$scratch/$shard.log" >&2
  fi
done
exit $failed
