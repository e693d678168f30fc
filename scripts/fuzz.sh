#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for SECONDS, starting from its seed corpus in fuzz/corpus
# with a fixed seed. Without --keep, what a run finds goes to a scratch folder, so a check leaves the
# repository as it was; with --keep, new inputs join the seed corpus.
#   scripts/fuzz.sh FUZZ_BUILD_DIR SECONDS [--keep]
set -euo pipefail
build_dir=$1
seconds=$2
keep=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=0
for seeds in "$root"/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  target=$build_dir/fuzz/fuzz_$name
  if [ ! -x "$target" ]; then
    echo "fuzz: no target for $name at $target" >&2
    failed=1
    continue
  fi
  found=$scratch/$name
  mkdir -p "$found"
  corpus=("$found" "$seeds")
  [ "$keep" = "--keep" ] && corpus=("$seeds")
  # Inputs are capped at 64 KiB: larger ones only slow the run; size limits have tests of their own.
  if "$target" -seed=1 -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$scratch/$name-" -print_final_stats=0 "${corpus[@]}" >"$scratch/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -Eo '#[0-9]+[[:space:]]+DONE.*' "$scratch/$name.log" | tail -1 || true)"
  else
    echo "fuzz $name FAILED; its last lines:" >&2
    tail -40 "$scratch/$name.log" >&2
    ls "$scratch"/"$name"-* 2>/dev/null | while read -r crash; do
      cp "$crash" "$root/build/" 2>/dev/null && echo "the input is in build/$(basename "$crash")" >&2
    done
    failed=1
  fi
done
exit $failed
