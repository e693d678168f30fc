#!/usr/bin/env bash
# Builds targets in a build folder and shows its progress instead of every compile command: the steps
# done of all and the time so far, on one line that moves on a terminal (every step, and every second
# while a long step runs), or a line at every tenth of the steps otherwise. The whole output goes to
# build.log in that folder; when the build fails, its errors are shown.
#   scripts/build-quietly.sh BUILD_DIR JOBS TARGET...
set -uo pipefail
build_dir=$1
jobs=$2
shift 2
log=$build_dir/build.log
targets=$(printf '%s, ' "$@")
targets=${targets%, }

on_terminal=0
[ -t 1 ] && on_terminal=1

elapsed() {
  local seconds=$SECONDS
  if ((seconds >= 60)); then
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
  else
    printf '%d s' "$seconds"
  fi
}

# Ninja numbers each step as it ends, "[12/81] Building CXX object ..."; the status is set here so
# that no NINJA_STATUS of the caller's changes it. Step 0 is CMake's look at its globbed folders,
# which a build that is up to date runs too.
SECONDS=0
NINJA_STATUS='[%f/%t] ' cmake --build "$build_dir" -j "$jobs" --target "$@" 2>&1 | tee "$log" | {
  done_steps=0
  total=0
  shown_tenth=-1
  show() {
    local progress
    # Until the first step ends, the clock alone.
    progress=$(elapsed)
    ((total > 0)) && progress="$done_steps of $total steps ($((done_steps * 100 / total))%), $progress"
    if ((on_terminal)); then
      # The line is written anew in place, cleared to its end.
      printf '\rBuilding %s: %s\033[K' "$targets" "$progress"
    elif ((total > 0 && done_steps * 10 / total > shown_tenth)); then
      shown_tenth=$((done_steps * 10 / total))
      echo "Building $targets: $progress"
    fi
  }
  take() {
    if [[ $1 =~ ^\[([0-9]+)/([0-9]+)\]\  ]] && ((BASH_REMATCH[1] > 0)); then
      done_steps=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      show
    fi
  }
  ((on_terminal)) && show
  partial=
  while :; do
    if IFS= read -r -t 1 chunk; then
      take "$partial$chunk"
      partial=
    elif (($? > 128)); then
      # A second without a whole line: the clock moves on all the same.
      partial+=$chunk
      ((on_terminal)) && show
    else
      [ -n "$partial$chunk" ] && take "$partial$chunk"
      break
    fi
  done
  ((on_terminal)) && printf '\r\033[K'
}
status=${PIPESTATUS[0]}
if ((status != 0)); then
  echo "The build failed after $(elapsed). Its errors (all of its output is in $log):" >&2
  grep -E -A4 'error|FAILED' "$log" | head -60 >&2
elif grep -q '^ninja: no work to do' "$log"; then
  echo "$targets: up to date"
else
  steps=$(grep -Eo '^\[[0-9]+/[0-9]+\] ' "$log" | tail -1 | grep -Eo '[0-9]+\]' | tr -d ']')
  echo "Built $targets in $(elapsed) (${steps:-0} steps)"
fi
exit "$status"
