#!/usr/bin/env bash
# The replay runner as a user meets it, over the stand-in game folder: paths
# relative to where it is started, an unreadable replay, the recorded length
# and the difficulty a playback takes from its replay, the first frame a
# playback differs at, --memory, a practice start, and interrupted runs.
#   tests/tools/replay_runner_checks.sh <replay_runner> <game folder>
set -u
runner="$1"
game="$2"
scripts="$(cd "$(dirname "$0")/../replay_scripts" && pwd)"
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
# A playback is compared with the earlier hashes as it goes: a hash changed at
# play frame 49 (the file's 50th line) is named there, and neither the frame
# before it nor the length is taken for the difference.
awk 'NR == 50 { $2 = "0000000000000000" } { print }' recorded.txt > changed.txt
"$runner" "$game" replay/easy/walk.rpy --stage 2 --against changed.txt > against.txt 2> errors.txt &&
  fail "a changed hash at play frame 49 was not found"
grep -q "differ first at play frame 49:" against.txt || fail "changed hash: $(cat against.txt)"
head -45 recorded.txt > shorter.txt
"$runner" "$game" replay/easy/walk.rpy --stage 2 --against shorter.txt > against.txt 2> errors.txt &&
  fail "a playback longer than the hashes passed"
grep -q "has 45 play frames, this run 90" against.txt || fail "longer playback: $(cat against.txt)"
# --memory says what the process holds after each of the two runs.
"$runner" "$game" replay/easy/walk.rpy --stage 2 --twice --memory > twice.txt 2> errors.txt ||
  fail "--twice --memory: $(cat twice.txt) $(cat errors.txt)"
[ "$(grep -c "^after the run: resident [0-9.]* MB" errors.txt)" -eq 2 ] || fail "--memory: $(cat errors.txt)"
grep -q "the first run and the second agree over 90 play frames" twice.txt || fail "--twice: $(cat twice.txt)"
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

# A bad input script is refused at once with its file and line, never run
# on: a huge count once grew the script a byte a frame (13 bytes took 2.1 GB),
# and a line not starting with a number was skipped like a comment.
check_refused_script() {  # text, what stderr must hold
  printf '%s' "$1" > bad_script.txt
  timeout 20 "$runner" "$game" --record bad_script.txt bad.rpy --stage 2 > out.txt 2> errors.txt
  status=$?
  [ "$status" -eq 2 ] || fail "script '$1': exit status $status"
  grep -qF -- "$2" errors.txt || fail "script '$1': $(cat errors.txt)"
  [ -s out.txt ] && fail "script '$1': frames were printed"
  [ -e bad.rpy ] && fail "script '$1': a replay was written"
}
check_refused_script $'2000000000 R\n' "bad_script.txt:1: the script runs past the 511998 play frames"
check_refused_script $'60 R\n660666060RJ\n' "bad_script.txt:2: the script runs past the 511998 play frames"
check_refused_script $'RF 300\n' 'bad_script.txt:1: want <frames> <buttons>, not "RF 300"'
check_refused_script $'60 R\nl0 R\n' 'bad_script.txt:2: want <frames> <buttons>, not "l0 R"'
check_refused_script $'99999999999 R\n' "bad_script.txt:1: the script runs past"
check_refused_script '' "bad_script.txt is empty"
check_refused_script $'# only words\n' "bad_script.txt is empty"
# A folder or a pipe given as the script is no script; the pipe is not waited on.
mkdir -p folder_script.txt
mkfifo pipe_script.txt
for script in folder_script.txt pipe_script.txt; do
  timeout 20 "$runner" "$game" --self-check "$script" --stage 2 > out.txt 2> errors.txt
  status=$?
  [ "$status" -eq 2 ] || fail "$script as the script: exit status $status"
  grep -q "cannot read the input script .*$script: not a regular file" errors.txt || fail "$script: $(cat errors.txt)"
done

# --golden is checked only by --self-check: elsewhere it is refused, even
# with a golden file that does not exist (it once passed with no word).
for action in "--record walk.txt golden.rpy" "replay/easy/walk.rpy" "replay/easy/walk.rpy --twice" \
  "replay/easy/walk.rpy --against recorded.txt" "--branch branches.txt"; do
  # shellcheck disable=SC2086
  timeout 60 "$runner" "$game" $action --stage 2 --golden missing.hashes > out.txt 2> errors.txt
  status=$?
  [ "$status" -eq 2 ] || fail "--golden with '$action': exit status $status"
  grep -q -- "--golden and --write-golden go with --self-check only" errors.txt || fail "--golden with '$action': $(cat errors.txt)"
  [ -s out.txt ] && fail "--golden with '$action': a verdict was printed"
done
[ -e golden.rpy ] && fail "--record with --golden wrote a replay"

# --write-golden writes the file and says so; --golden then agrees. The
# variable ZORVATH_WRITE_GOLDEN no longer writes anything.
"$runner" "$game" --self-check walk.txt --stage 2 --difficulty 0 --write-golden walk.hashes > out.txt 2> errors.txt ||
  fail "--write-golden: $(cat out.txt errors.txt)"
grep -q "wrote the golden hashes of 90 play frames to .*walk.hashes" out.txt || fail "--write-golden: $(cat out.txt)"
[ "$(wc -l < walk.hashes)" -eq 90 ] || fail "--write-golden wrote $(wc -l < walk.hashes) lines"
cp walk.hashes walk_kept.hashes
printf '0 0000000000000000\n' > stale.hashes
ZORVATH_WRITE_GOLDEN=1 "$runner" "$game" --self-check walk.txt --stage 2 --difficulty 0 --golden stale.hashes \
  > out.txt 2> errors.txt && fail "ZORVATH_WRITE_GOLDEN=1 made a stale golden file pass"
[ "$(cat stale.hashes)" = "0 0000000000000000" ] || fail "ZORVATH_WRITE_GOLDEN=1 wrote the golden file"
"$runner" "$game" --self-check walk.txt --stage 2 --difficulty 0 --golden walk.hashes > out.txt 2> errors.txt ||
  fail "--golden after --write-golden: $(cat out.txt errors.txt)"
grep -q "agrees with the golden hashes over 90 play frames" out.txt || fail "--golden: $(cat out.txt)"
timeout 60 "$runner" "$game" --self-check walk.txt --stage 2 --golden a.hashes --write-golden b.hashes > out.txt 2>&1 &&
  fail "both --golden and --write-golden were taken"

# A golden or --against line that cannot be read fails the check, naming the
# line: a junk line once was passed over and "agreed".
# The run ends before the junk: every line is still read.
awk 'NR == 5 { print "junk" } { print }' walk_kept.hashes > junk_line.hashes
awk 'NR == 90 { print "89 12345" } { print }' walk_kept.hashes > short_hash.hashes
for bad in junk_line.hashes:5:junk short_hash.hashes:90:"89 12345"; do
  file="${bad%%:*}"
  "$runner" "$game" --self-check walk.txt --stage 2 --difficulty 0 --golden "$file" --frames 4 > out.txt 2> errors.txt &&
    fail "$file: a bad golden line passed a run that ends before it"
  grep -qF "$file:$(echo "$bad" | cut -d: -f2): not a line of golden hashes" errors.txt || fail "$file: $(cat errors.txt)"
done
head -5 recorded.txt > short_recorded.txt
printf '5 not hashes at all\n' >> short_recorded.txt
"$runner" "$game" replay/easy/walk.rpy --stage 2 --frames 5 --against short_recorded.txt > out.txt 2> errors.txt &&
  fail "a junk --against line passed"
grep -q "short_recorded.txt:6: not a line of printed hashes" errors.txt || fail "junk --against: $(cat errors.txt)"
# A traced run's lines compare as well as plain ones.
"$runner" "$game" replay/easy/walk.rpy --stage 2 --trace > traced.txt 2> errors.txt || fail "traced playback: $(cat errors.txt)"
"$runner" "$game" replay/easy/walk.rpy --stage 2 --against traced.txt > out.txt 2> errors.txt ||
  fail "--against a traced run: $(cat out.txt errors.txt)"

# Every file the runner reads is refused at once when it is a pipe.
mkfifo pipe.hashes pipe_list.txt pipe_against.txt
cp replay/easy/walk.rpy replay/easy/piped.rpy
mkfifo replay/easy/piped.rpy.frames
checks_pipe() {  # what stderr must hold, then the runner's arguments
  local want="$1"
  shift
  timeout 20 "$runner" "$game" "$@" > out.txt 2> errors.txt
  status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a pipe in '$*': exit status $status"
  grep -q "$want" errors.txt || fail "a pipe in '$*': $(cat errors.txt)"
}
checks_pipe "cannot read the golden hashes .*pipe.hashes: not a regular file" --self-check walk.txt --stage 2 \
  --difficulty 0 --golden pipe.hashes --frames 3
checks_pipe "cannot read the script list .*pipe_list.txt: not a regular file" --branch pipe_list.txt --stage 2
checks_pipe "cannot read the printed hashes .*pipe_against.txt: not a regular file" replay/easy/walk.rpy --stage 2 \
  --against pipe_against.txt
checks_pipe "cannot read the recorded length .*piped.rpy.frames: not a regular file" replay/easy/piped.rpy --stage 2

# --record writes the recorded length whole: a pipe in its place is replaced,
# never opened and waited on, and an old length stays until the new one is whole.
rm -f replay/easy/piped.rpy
timeout 60 "$runner" "$game" --record walk.txt replay/easy/piped.rpy --stage 2 --difficulty 0 > out.txt 2> errors.txt ||
  fail "--record over a pipe for its length: $(cat errors.txt)"
[ -f replay/easy/piped.rpy.frames ] && [ "$(cat replay/easy/piped.rpy.frames)" = "90" ] ||
  fail "--record left no whole length in place of the pipe"
[ "$(ls replay/easy | grep -c tmp)" -eq 0 ] || fail "--record left a temporary file: $(ls replay/easy)"

# Two options that choose different actions, or one option given twice with
# different values, are refused naming both; nothing is recorded or played.
# (--record with --twice once recorded nothing, checked the old replay and
# passed; --self-check with --twice asked for a replay named "".)
check_conflict() {  # what stderr must hold, then the runner's arguments
  local want="$1"
  shift
  rm -f conflict.rpy
  timeout 20 "$runner" "$game" "$@" > out.txt 2> errors.txt
  status=$?
  [ "$status" -eq 2 ] || fail "'$*': exit status $status, not 2"
  grep -qF -- "$want" errors.txt || fail "'$*': $(cat errors.txt)"
  [ -s out.txt ] && fail "'$*': a verdict was printed: $(cat out.txt)"
  [ -e conflict.rpy ] && fail "'$*': a replay was written"
}
check_conflict "--record walk.txt conflict.rpy and --twice both choose what the runner does" \
  --record walk.txt conflict.rpy --twice --stage 2
check_conflict "--record walk.txt conflict.rpy and --against recorded.txt both choose what the runner does" \
  --record walk.txt conflict.rpy --against recorded.txt --stage 2
check_conflict "--self-check walk.txt and --twice both choose what the runner does" --self-check walk.txt --twice
check_conflict "--twice and --against recorded.txt both choose" replay/easy/walk.rpy --twice --against recorded.txt
check_conflict "--record plays no replay, and replay/easy/walk.rpy was given as one" \
  replay/easy/walk.rpy --record walk.txt conflict.rpy
check_conflict "--self-check walk.txt and --branch branches.txt both choose" --self-check walk.txt --branch branches.txt
check_conflict "--record wants <input script> <replay out>, not the option --twice" --record walk.txt --twice
check_conflict "--record wants <input script> <replay out>" --record walk.txt
check_conflict "--twice plays a replay: give it first" --twice --stage 2
check_conflict "--stage is given twice, as --stage 1 and as --stage 2" --record walk.txt conflict.rpy --stage 1 --stage 2
check_conflict "--weapons is given twice, as --weapons 0 1 and as --weapons 1 1" \
  --record walk.txt conflict.rpy --weapons 0 1 --weapons 1 1
check_conflict "--draw and --no-draw both choose whether the run draws" --record walk.txt conflict.rpy --draw --no-draw
check_conflict "--golden a.hashes and --write-golden b.hashes both choose the golden file" \
  --self-check walk.txt --golden a.hashes --write-golden b.hashes
check_conflict "--frames wants a whole number from 1 to" --record walk.txt conflict.rpy --frames 0
check_conflict "--bogus: no such option" --record walk.txt conflict.rpy --bogus
# The same option given twice alike is one choice.
"$runner" "$game" --record walk.txt conflict.rpy --stage 2 --stage 2 --difficulty 0 --no-draw --no-draw \
  > out.txt 2> errors.txt || fail "the same option twice alike: $(cat errors.txt)"
[ "$(wc -l < out.txt)" -eq 90 ] || fail "the same option twice alike printed $(wc -l < out.txt) frames"

# --record writes the replay and its length both or neither: a length that
# cannot be written (a folder in its place) takes the new replay away again.
rm -rf unpaired.rpy unpaired.rpy.frames
mkdir unpaired.rpy.frames
"$runner" "$game" --record walk.txt unpaired.rpy --stage 2 --difficulty 0 --no-draw > out.txt 2> errors.txt
status=$?
[ "$status" -eq 1 ] || fail "an unwritable length: exit status $status"
[ -e unpaired.rpy ] && fail "an unwritable length left the replay without it"
grep -q "cannot write .*unpaired.rpy.frames" errors.txt || fail "an unwritable length: $(cat errors.txt)"
grep -q "removed .*unpaired.rpy again" errors.txt || fail "an unwritable length: $(cat errors.txt)"
[ -d unpaired.rpy.frames ] || fail "what stood in the length's place was removed"
rmdir unpaired.rpy.frames
# A playback without its length says what it played instead.
cp replay/easy/walk.rpy unpaired.rpy
"$runner" "$game" unpaired.rpy --stage 2 --difficulty 0 --frames 90 > out.txt 2> errors.txt ||
  fail "a playback limited by --frames: $(cat errors.txt)"
grep -q "is missing" errors.txt && fail "a playback limited by --frames said its length is missing"
# A recording longer than the stage it is played as (a campaign's, played
# without --campaign) says that it played the first stage only.
"$runner" "$game" --record "$scripts/stage7_whole.txt" finale.rpy --stage 7 --difficulty 0 \
  --no-draw > finale.txt 2> errors.txt || fail "recording the finale: $(cat errors.txt)"
finale_frames="$(cat finale.rpy.frames)"
echo $((finale_frames + 500)) > finale.rpy.frames
"$runner" "$game" finale.rpy --stage 7 --difficulty 0 --no-draw > out.txt 2> errors.txt ||
  fail "the finale played as one stage: $(cat errors.txt)"
grep -q "finale.rpy holds $((finale_frames + 500)) play frames and this run played $finale_frames, stage 7 only" \
  errors.txt || fail "a campaign's recording played as one stage: $(cat errors.txt)"
echo "$finale_frames" > finale.rpy.frames
"$runner" "$game" finale.rpy --stage 7 --difficulty 0 --no-draw > out.txt 2> errors.txt ||
  fail "the finale played whole: $(cat errors.txt)"
[ -s errors.txt ] && fail "a whole playback said more: $(cat errors.txt)"
rm finale.rpy.frames
"$runner" "$game" finale.rpy --stage 7 --difficulty 0 --no-draw > out.txt 2> errors.txt ||
  fail "the finale played without its length: $(cat errors.txt)"
grep -q "finale.rpy.frames is missing: .*finale.rpy played until its stage ended ($finale_frames play frames)" \
  errors.txt || fail "a playback without its length: $(cat errors.txt)"

# --shots into a folder that is missing saves nothing and fails at once.
"$runner" "$game" replay/easy/walk.rpy --stage 2 --shots missing_folder/shot 30 > out.txt 2> errors.txt
status=$?
[ "$status" -eq 2 ] || fail "--shots into a missing folder: exit status $status"
grep -q "cannot save pictures in .*missing_folder" errors.txt || fail "--shots missing folder: $(cat errors.txt)"

# The checks' scratch folder is made in TMPDIR; one left by a killed check
# (its process gone) is removed by the next check, and a live one is kept.
mkdir scratch
TMPDIR="$work/scratch" "$runner" "$game" --self-check walk.txt --stage 2 --difficulty 0 --frames 10 \
  > out.txt 2> errors.txt || fail "--self-check in TMPDIR: $(cat errors.txt)"
printf '5000 R\n' > long_walk.txt
mkdir "scratch/replay_runner_$$_live" "scratch/replay_runner_999999999_gone"
cp replay/easy/walk.rpy "scratch/replay_runner_999999999_gone/check.rpy"
TMPDIR="$work/scratch" "$runner" "$game" --self-check long_walk.txt --stage 2 --difficulty 0 --draw \
  > out.txt 2> errors.txt &
killed=$!
for _ in $(seq 1 1200); do  # until the killed check has recorded its replay
  ls scratch/replay_runner_*/check.rpy 2> /dev/null | grep -qv 999999999 && break
  sleep 0.1
done
[ -d scratch/replay_runner_999999999_gone ] && fail "a scratch folder of a process gone was kept"
kill -KILL "$killed" 2> /dev/null
wait "$killed" 2> /dev/null
[ -n "$(ls scratch | grep -v -e "_live$" -e 999999999)" ] || fail "the killed check left no scratch folder to clean"
TMPDIR="$work/scratch" "$runner" "$game" --self-check walk.txt --stage 2 --difficulty 0 --frames 10 \
  > out.txt 2> errors.txt || fail "--self-check after a killed one: $(cat errors.txt)"
[ "$(ls scratch)" = "replay_runner_$$_live" ] || fail "scratch after the next check: $(ls scratch)"

# --check-kept fails a campaign that stops short of the ending: its last
# stage's script runs out in play.
printf '30 -\n' > stage7_short.txt
"$runner" "$game" --record stage7_short.txt short.rpy --stage 7 --difficulty 0 --campaign --check-kept \
  > out.txt 2> errors.txt
[ $? -eq 1 ] || fail "a campaign short of the ending passed --check-kept"
grep -q "reached neither the ending nor a game over" errors.txt || fail "check-kept short: $(cat errors.txt)"

# --draw-check in pieces: the three pieces of a run draw its frames between
# them, each once (the boot frame with the first, the frames after the last
# play frame with the last), as many as the whole check draws; a piece is
# only --draw-check's, and a piece past the count is refused.
"$runner" "$game" --draw-check walk.txt --stage 2 --difficulty 0 > whole.txt 2> errors.txt ||
  fail "--draw-check: $(cat whole.txt) $(cat errors.txt)"
whole_drawn="$(sed -n 's/^the playback drew \([0-9]*\) frames$/\1/p' whole.txt)"
drawn_sum=0
for piece in 1 2 3; do
  "$runner" "$game" --draw-check walk.txt --stage 2 --difficulty 0 --draw-piece "$piece" 3 > piece.txt 2> errors.txt ||
    fail "--draw-piece $piece 3: $(cat piece.txt) $(cat errors.txt)"
  grep -q "agree over 90 play frames" piece.txt || fail "--draw-piece $piece 3 compared: $(cat piece.txt)"
  drawn_sum=$((drawn_sum + $(sed -n 's/^piece [0-9] of 3 drew \([0-9]*\) frames, .*/\1/p' piece.txt)))
  case "$piece" in
    1) want="from the run's play frame 0 to 30" ;;
    2) want="from the run's play frame 30 to 60" ;;
    3) want="from the run's play frame 60 to its end" ;;
  esac
  grep -q "$want" piece.txt || fail "--draw-piece $piece 3 drew: $(cat piece.txt)"
done
[ -n "$whole_drawn" ] && [ "$whole_drawn" -gt 90 ] || fail "the whole check drew ${whole_drawn:-no} frames"
[ "$drawn_sum" = "$whole_drawn" ] || fail "the pieces drew $drawn_sum frames, the whole check $whole_drawn"
"$runner" "$game" --self-check walk.txt --stage 2 --draw-piece 1 3 > out.txt 2>&1 &&
  fail "--draw-piece was taken with --self-check"
"$runner" "$game" --draw-check walk.txt --stage 2 --draw-piece 4 3 > out.txt 2>&1 &&
  fail "--draw-piece 4 3 was taken"

[ "$failures" -eq 0 ] && echo "replay runner checks passed"
exit $((failures > 0))
