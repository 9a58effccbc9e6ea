#!/usr/bin/env bash
# tools/tsan_reports.sh over logs of ThreadSanitizer reports: it passes over
# only Mesa's races with itself (tsan_reports/mesa_with_itself.txt, the two
# reports llvmpipe gives in the OpenGL renderer's tests) and fails, printing
# the report whole, on a race between the game's code and a llvmpipe thread
# (the game writing a buffer that Mesa's thread reads, whose other stacks are
# all Mesa's: a rule matching any Mesa frame would hide it), on a report of
# another kind from inside Mesa, and on any such report beside Mesa's own.
#   tests/tools/tsan_reports_check.sh <tools/tsan_reports.sh> <fixture folder>
set -u
filter="$1"
fixtures="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tsan_reports_check.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

run() {  # name, fixture files...: the filter over a log folder holding them
  local name="$1"
  shift
  mkdir -p "$work/$name"
  local n=0 fixture
  for fixture in "$@"; do
    n=$((n + 1))
    cp "$fixtures/$fixture" "$work/$name/tsan.$((1000 + n))"
  done
  "$filter" "$work/$name" > "$work/$name.out" 2> "$work/$name.err"
}

run mesa mesa_with_itself.txt || fail "Mesa's races with itself failed the run: $(cat "$work/mesa.err")"
grep -q "2 reports of Mesa races with itself passed over, 0 other reports" "$work/mesa.out" ||
  fail "Mesa's own races: $(cat "$work/mesa.out")"

run game game_with_mesa.txt && fail "a race of the game's code with a llvmpipe thread passed"
grep -q "fill_upload_rows /src/zorvath/platform/gfx_draw.cpp:980" "$work/game.err" ||
  fail "the game's race was not printed whole: $(cat "$work/game.err")"
grep -q "Previous read of size 4 at 0x7b1c0009af58 by thread T23" "$work/game.err" ||
  fail "the llvmpipe thread's access was not printed: $(cat "$work/game.err")"

run other mesa_other_kind.txt && fail "a heap-use-after-free inside Mesa passed"
grep -q "heap-use-after-free" "$work/other.err" || fail "the other kind was not printed: $(cat "$work/other.err")"

run both mesa_with_itself.txt game_with_mesa.txt && fail "the game's race beside Mesa's own passed"
grep -q "2 reports of Mesa races with itself passed over, 1 other reports" "$work/both.out" ||
  fail "Mesa's own and the game's: $(cat "$work/both.out")"
[ "$(grep -c "WARNING: ThreadSanitizer" "$work/both.err")" -eq 1 ] ||
  fail "beside the game's race, Mesa's own were printed too: $(cat "$work/both.err")"

mkdir -p "$work/none"
"$filter" "$work/none" > "$work/none.out" 2>&1 || fail "a run with no reports failed: $(cat "$work/none.out")"

[ "$failures" -eq 0 ] && echo "the ThreadSanitizer report filter passes over Mesa's own races only"
exit $((failures > 0))
