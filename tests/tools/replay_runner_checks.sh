#!/usr/bin/env bash
# The replay runner as a user meets it, over the stand-in game folder: paths
# relative to where it is started, an unreadable replay, the recorded length
# and the difficulty a playback takes from its replay, a practice start, and
# interrupted runs.
#   tests/tools/replay_runner_checks.sh <replay_runner> <game folder>
set -u
runner="$1"
game="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/replay_runner_checks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cd "$work"
mkdir -p replay/easy
printf '# a walk, then a jump held\n60 R\n30 RJ\n' > walk.txt

# Paths relative to the start: the script is read and the replay written here,
# with its recorded length next to it.
"$runner" "$game" --record walk.txt replay/easy/walk.rpy --stage 2 --difficulty 0 > recorded.txt 2> errors.txt ||
  fail "recording with relative paths: $(cat errors.txt)"
[ -f replay/easy/walk.rpy ] || fail "the replay was not written where the runner was started"
[ "$(cat replay/easy/walk.rpy.frames 2> /dev/null)" = "90" ] || fail "the recorded length is not 90"
[ "$(wc -l < recorded.txt)" -eq 90 ] || fail "the recording printed $(wc -l < recorded.txt) frames"

# The playback stops at the recorded length and takes the difficulty from its
# folder: it agrees with the recording exactly.
"$runner" "$game" replay/easy/walk.rpy --stage 2 --against recorded.txt > against.txt 2> errors.txt ||
  fail "playback against its recording: $(cat against.txt) $(cat errors.txt)"
grep -q "agree over 90 play frames" against.txt || fail "playback: $(cat against.txt)"
# A difficulty given still wins over the folder's.
"$runner" "$game" replay/easy/walk.rpy --stage 2 --difficulty 1 --against recorded.txt > against.txt 2>&1 &&
  fail "the difficulty given did not count"

# --branch plays the scripts' common start once and forks a run per script
# from where they part: each branch ends on the frame and state hash of a
# straight recording of its script, and writes its trace from the parting on.
printf '60 R\n30 L\n10 J\n' > branch_left.txt
printf '60 R\n25 RF\n15 -\n' > branch_fire.txt
printf 'walk.txt\nbranch_left.txt\nbranch_fire.txt\n' > branches.txt
"$runner" "$game" --branch branches.txt --stage 2 --difficulty 0 > branched.txt 2> errors.txt ||
  fail "--branch: $(cat errors.txt)"
grep -q "3 scripts part at play frame 60" branched.txt || fail "--branch parting: $(head -1 branched.txt)"
for name in walk branch_left branch_fire; do
  "$runner" "$game" --record "$name.txt" straight.rpy --stage 2 --difficulty 0 > straight.txt 2> errors.txt ||
    fail "recording $name: $(cat errors.txt)"
  want="$(tail -1 straight.txt | cut -d' ' -f1,2)"
  got="$(grep "/$name.txt: " branched.txt | sed 's/.*last frame //' | cut -d' ' -f1,2)"
  [ -n "$want" ] && [ "$got" = "$want" ] || fail "--branch $name ends on '$got', its recording on '$want'"
  [ "$(wc -l < "$name.txt.trace")" -eq $(($(wc -l < straight.txt) - 60)) ] ||
    fail "--branch $name: its trace has $(wc -l < "$name.txt.trace") frames"
done
# A campaign's scripts part at a place that is no play frame: refused.
if "$runner" "$game" --branch branches.txt --stage 2 --difficulty 0 --campaign > /dev/null 2> errors.txt; then
  fail "--branch with --campaign was not refused"
fi
grep -q "not --campaign" errors.txt || fail "--branch with --campaign: $(cat errors.txt)"

# A practice start: the armour and power given, the generator drawn on from
# its seed (the rand state is the last hash column); the playback given the
# same options agrees with the recording.
"$runner" "$game" --record walk.txt practice.rpy --stage 2 --difficulty 0 --armour 37 --power 50 --rand-draws 3 --trace \
  > practice.txt 2> errors.txt || fail "a practice start: $(cat errors.txt)"
grep -q "^0 .* armour 37 .* power 50 " practice.txt || fail "practice start: $(head -1 practice.txt)"
[ "$(head -1 practice.txt | cut -d' ' -f17)" != "$(head -1 recorded.txt | cut -d' ' -f17)" ] ||
  fail "--rand-draws left the rand state as a new game's"
"$runner" "$game" practice.rpy --stage 2 --difficulty 0 --armour 37 --power 50 --rand-draws 3 \
  --against practice.txt > against.txt 2>&1 || fail "practice playback: $(cat against.txt)"

# A replay that cannot be read is an error with a clear message, not a run.
for missing in replay/easy/mistyped.rpy replay/easy; do
  "$runner" "$game" "$missing" --twice > out.txt 2> errors.txt
  status=$?
  [ "$status" -eq 2 ] || fail "$missing: exit status $status"
  grep -q "cannot read the replay" errors.txt || fail "$missing: $(cat errors.txt)"
  [ -s out.txt ] && fail "$missing: a verdict was printed: $(cat out.txt)"
done

# Fire in a stage-7 script after its fortieth frame is refused (ODDITIES.md):
# a new game would skip the finale there and its replay would not.
printf '40 -\n1 F\n' > stage7_fire.txt
"$runner" "$game" --record stage7_fire.txt stage7.rpy --stage 7 > out.txt 2> errors.txt
[ $? -eq 2 ] || fail "a stage-7 script firing at frame 40 was not refused"
grep -q "keep fire out of stage-7 scripts" errors.txt || fail "stage 7 fire: $(cat errors.txt)"
[ -e stage7.rpy ] && fail "stage 7 fire: a replay was written"

# An interrupted run ends at once with 128 + the signal and no verdict (the
# playbacks draw, so that they are still running when the signal comes).
for signal in TERM INT; do
  timeout --preserve-status -s "$signal" 3 "$runner" "$game" replay/easy/walk.rpy --stage 2 --frames 5000 \
    --twice --draw > out.txt 2> errors.txt
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "SIG$signal: exit status $status, not $expected"
  [ -s out.txt ] && fail "SIG$signal: a verdict was printed: $(cat out.txt)"
  grep -q "interrupted by signal" errors.txt || fail "SIG$signal: $(cat errors.txt)"
done

# --check-kept fails a campaign that stops short of the ending: its last
# stage's script runs out in play.
printf '30 -\n' > stage7_short.txt
"$runner" "$game" --record stage7_short.txt short.rpy --stage 7 --difficulty 0 --campaign --check-kept \
  > out.txt 2> errors.txt
[ $? -eq 1 ] || fail "a campaign short of the ending passed --check-kept"
grep -q "reached neither the ending nor a game over" errors.txt || fail "check-kept short: $(cat errors.txt)"

[ "$failures" -eq 0 ] && echo "replay runner checks passed"
exit $((failures > 0))
