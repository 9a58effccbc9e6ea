#!/usr/bin/env bash
# The replay runner's pictures: --shots names them by stage, area and play
# frame, relative to where the runner is started, so that a stage's second
# area and a campaign's later stages keep the pictures of the earlier ones;
# drawing them changes no state, in a run without drawing as in one that draws.
#   tests/tools/replay_runner_shots.sh <replay_runner> <game folder> <replay scripts folder>
set -u
runner="$1"
game="$2"
scripts="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/replay_runner_shots.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
cd "$work"

# Stage 3 has two areas, each counting its play frames from 0.
mkdir pictures
"$runner" "$game" --record "$scripts/stage3_whole.txt" s3.rpy --stage 3 --difficulty 0 --weapons 0 1 --no-draw \
  --shots pictures/s3 3000 > with_shots.txt 2> errors.txt || fail "stage 3 with --shots: $(cat errors.txt)"
"$runner" "$game" --record "$scripts/stage3_whole.txt" s3.rpy --stage 3 --difficulty 0 --weapons 0 1 --no-draw \
  > without_shots.txt 2> errors.txt || fail "stage 3: $(cat errors.txt)"
cmp -s with_shots.txt without_shots.txt || fail "the pictures changed the hashes"
for name in s3_s3_a1_00000 s3_s3_a1_03000 s3_s3_a2_00000; do
  [ -s "pictures/$name.bmp" ] || fail "no picture $name.bmp: $(ls pictures 2> /dev/null | tr '\n' ' ')"
done
cmp -s pictures/s3_s3_a1_00000.bmp pictures/s3_s3_a2_00000.bmp && fail "the second area's first picture is the first area's"
[ -e "$game/pictures" ] && fail "the pictures went into the game folder"

# A campaign from stage 5 through 6 to the finale, without drawing but for the
# pictures, from play frame 1000 on: one picture a stage at its frame 1000.
"$runner" "$game" --record "$scripts/campaign_from_stage5.txt" c5.rpy --stage 5 --difficulty 0 --weapons 0 1 \
  --campaign --no-draw --shots c 1000 --shots-from 1000 > campaign_shots.txt 2> errors.txt ||
  fail "the campaign with --shots: $(cat errors.txt)"
for stage in 5 6 7; do
  [ -s "c_s${stage}_a1_01000.bmp" ] || fail "no picture of stage $stage: $(ls c_* 2> /dev/null | tr '\n' ' ')"
done
[ -e c_s5_a1_00000.bmp ] && fail "--shots-from 1000 saved frame 0"
[ "$(ls c_*.bmp | wc -l)" -eq "$(awk '$1 >= 1000 && $1 % 1000 == 0' campaign_shots.txt | wc -l)" ] ||
  fail "one picture for each play frame 1000, 2000, ... of each stage: $(ls c_*.bmp | tr '\n' ' ')"

[ "$failures" -eq 0 ] && echo "replay runner pictures passed"
exit $((failures > 0))
