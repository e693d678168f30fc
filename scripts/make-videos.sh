#!/usr/bin/env bash
# Writes the demo server's video clips into server/fixtures/videos/ (the files are committed): four
# seconds of a moving ball each, VP8 in WebM, three upright (360 x 640) and one lying (640 x 360), so
# that the feed shows both render modes. Each stays well under 300 KB.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=server/fixtures/videos
mkdir -p "$folder"

# name, width, height, ball motion, ball and background colour (ARGB)
clips=(
  "clip-1 360 640 wavy 0xFFFFD54F 0xFF1E3A8A"
  "clip-2 360 640 sweep 0xFFFFFFFF 0xFFB71C1C"
  "clip-3 360 640 hsweep 0xFF2089FE 0xFFF4F6FA"
  "clip-4 640 360 wavy 0xFF34C77B 0xFF222222"
)
for clip in "${clips[@]}"; do
  read -r name width height motion ball background <<<"$clip"
  gst-launch-1.0 -q videotestsrc num-buffers=100 pattern=ball motion="$motion" \
      foreground-color="$ball" background-color="$background" \
    ! "video/x-raw,width=$width,height=$height,framerate=25/1" ! videoconvert \
    ! vp8enc deadline=1 target-bitrate=400000 ! webmmux ! filesink location="$folder/$name.webm"
done
ls -l "$folder"
