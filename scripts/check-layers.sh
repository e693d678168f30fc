#!/usr/bin/env bash
# Lists the includes that point up the layers of the app's code and fails on any that is not known:
# platform < foundation < the subsystems < app. A folder may include its own layer and those below
# it; the subsystems may include each other. What a lower layer needs from a higher one it reaches
# through a hook that the higher one installs, not an include.
#   scripts/check-layers.sh [SOURCE_DIR]
# The known ones, each "FILE -> HEADER" on a line of scripts/layer-exceptions.txt, are listed but
# pass; mending one means deleting its line.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
  platform foundation web home game account gift mine wallet video app |
  awk -v known=scripts/layer-exceptions.txt '
    function layer(folder) {
      if (folder == "platform") return 0
      if (folder == "foundation") return 1
      if (folder ~ /^(web|home|game|account|gift|mine|wallet|video)$/) return 2
      if (folder == "app") return 3
      return -1
    }
    BEGIN {
      while ((getline line < known) > 0)
        if (line != "") allowed[line] = 1
    }
    {
      # "folder/File.cpp:12:#include "other/Header.h""
      file = $0; sub(/:.*/, "", file)
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      from = file; sub(/\/.*/, "", from)
      to = header; sub(/\/.*/, "", to)
      if (layer(to) <= layer(from)) next
      entry = file " -> " header
      if (entry in allowed) {
        print "known upward include: " entry
      } else {
        print "upward include: " entry > "/dev/stderr"
        failed = 1
      }
    }
    END {
      if (failed) {
        print "Includes above point from a lower layer to a higher one (platform < foundation < subsystems < app)." > "/dev/stderr"
        print "Reach the higher layer through a hook it installs, or move the shared piece down." > "/dev/stderr"
        exit 1
      }
    }'
