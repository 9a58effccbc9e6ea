#!/usr/bin/env bash
# The recording the drawing checks' pieces play back: the replay runner's
# --record (without drawing) whose printed per-frame hashes, every record
# kind's, go to a file for the pieces' --against.
#   tests/tools/record_for_drawing.sh <printed hashes out> <replay_runner> <runner arguments>...
set -eu
printed="$1"
shift
mkdir -p "$(dirname "$printed")"
"$@" > "$printed.part"
mv "$printed.part" "$printed"
