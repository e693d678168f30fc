#!/usr/bin/env bash
# Runs the random exerciser of the running app (a test of the sanitized test build) over many seeds
# for many acts each, JOBS processes at once. A failing run's log, with its seed and acts to replay, is
# printed and kept in build/.
#   scripts/exercise.sh TEST_BUILD_DIR SEEDS STEPS [JOBS] [ENGINE]     (SEEDS: "N" or "FIRST-LAST")
# ENGINE "webkit" shows the pages with WebKit in the engine's own process, whose pages also hang,
# crash and open long panels; by default the recording engine shows them, as the network would.
set -euo pipefail
build_dir=$1
seeds=$2
steps=$3
jobs=${4:-4}
engine=${5:-recording}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export GAMEBOX_EXERCISE_STEPS=$steps
case $engine in
  recording) export GAMEBOX_EXERCISE_SEEDS=$seeds; filter='Seeds/RandomExerciserTest.*' ;;
  webkit) export GAMEBOX_EXERCISE_ENGINE_SEEDS=$seeds; filter='EngineSeeds/RandomExerciserOnTheEngineTest.*' ;;
  *) echo "exercise.sh: ENGINE is recording or webkit, not $engine" >&2; exit 2 ;;
esac

pids=()
for shard in $(seq 0 $((jobs - 1))); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard "$build_dir/tests/test_app" \
    --gtest_filter="$filter" >"$scratch/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for shard in "${!pids[@]}"; do
  if wait "${pids[$shard]}"; then
    echo "exercise shard $shard ($engine engine): $(grep -c '^\[       OK \]' "$scratch/$shard.log" || true) seeds of $steps acts passed"
  else
    failed=1
    cp "$scratch/$shard.log" "$root/build/exercise-$engine-$shard.log"
    echo "exercise shard $shard ($engine engine) FAILED; its log is in build/exercise-$engine-$shard.log; its last lines:" >&2
    tail -120 "$scratch/$shard.log" >&2
  fi
done
exit $failed
