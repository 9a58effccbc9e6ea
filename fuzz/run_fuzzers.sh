#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them, all at once. Any finding (a
# crash, a sanitizer report, a leak, a timeout) fails the run; its input is
# kept in build-fuzz/findings/. Once the fault is fixed, copy that input into
# fuzz/corpus/<target>/: every later run, CI's among them, plays it.
#   fuzz/run_fuzzers.sh         a person's search: every target 30 s, from a
#                               new seed each time (said at the start)
#   ZORVATH_FUZZ_SECONDS=300 ZORVATH_FUZZ_SEED=7 fuzz/run_fuzzers.sh
#   fuzz/run_fuzzers.sh --ci    CI's: the same every time. Each target plays
#                               its committed corpus and the seeds, each file
#                               once, then searches from seed 1 for a fixed
#                               number of inputs (ZORVATH_FUZZ_RUNS, else its
#                               own count below); and the plain program of
#                               fuzz/vorbis_open_check.c shows that the one
#                               library leak the suppressions name is still
#                               the library's, and that they hide no other.
# A search for a fixed number of inputs from a fixed seed over the same corpus
# takes the same inputs whatever the machine's load; a search for a time
# does not, so it is only ever a person's.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
seconds="${ZORVATH_FUZZ_SECONDS:-30}"
jobs="$(nproc)"
ci=0
[ "${1:-}" = "--ci" ] && ci=1
targets=(map stage_map replay settings script picture sound input_script)
# CI's inputs a target: some 30 s of each on a busy core at the start's rate
# (it falls as the inputs the search keeps grow).
declare -A ci_runs=([map]=100000 [stage_map]=30000 [replay]=100000 [settings]=80000 [script]=35000
  [picture]=300000 [sound]=20000 [input_script]=250000)
# The one library leak they may report (see the file); the rest fail.
export LSAN_OPTIONS="suppressions=$top/fuzz/lsan_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVATH_FUZZ=ON -DZORVATH_TESTS=OFF -DZORVATH_BENCH=OFF > /dev/null
cmake --build "$build" -j"$jobs" > /dev/null

# Seeds: small files of the stand-in data tree, and the committed corpus.
seeds="$build/fuzz-seeds"
rm -rf "$seeds" "$build/fuzz-work" "$build/fuzz-tmp" "$build/findings"
mkdir -p "$seeds" "$build/findings" "$build/fuzz-tmp" "$build/fuzz-work"
export TMPDIR="$build/fuzz-tmp"  # the targets' working folders
seed="${ZORVATH_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
[ "$ci" = 1 ] || echo "fuzz: searching $seconds s a target from seed $seed (ZORVATH_FUZZ_SEED=$seed repeats it)"
"$build/make_standin_data" "$seeds/tree" > /dev/null
pick_smallest() {  # target, count, file patterns...
  local target="$1" count="$2"
  shift 2
  mkdir -p "$seeds/$target"
  for pattern in "$@"; do
    find "$seeds/tree/data" -name "$pattern" -printf '%s %p\n' | sort -n | head -n "$count" |
      while read -r _ path; do cp "$path" "$seeds/$target/$(basename "$path")"; done
  done
}
pick_smallest map 3 '*.fmf'
pick_smallest stage_map 3 '*.fmf'
pick_smallest replay 0 '*.rpy'
pick_smallest settings 0 '*.dat'
pick_smallest script 4 '*.txt'
pick_smallest picture 3 '*.bmp' '*.png'
pick_smallest sound 2 '*.wav' '*.ogg'
# The recorded runs' own input scripts, a campaign's first lines among them.
mkdir -p "$seeds/input_script"
cp "$top"/tests/replay_scripts/*.txt "$seeds/input_script/"

# Every committed input and seed of a target, each played once: a finding
# that was fixed stays fixed.
replay_corpus() {  # target
  local target="$1" files=()
  mapfile -t files < <(find "$seeds/$target" "$top/fuzz/corpus/$target" -type f 2> /dev/null | sort)
  [ ${#files[@]} -gt 0 ] || return 0
  "$build/fuzz/fuzz_$target" -timeout=60 -rss_limit_mb=4096 "${files[@]}" \
    > "$build/fuzz-work/$target.corpus.log" 2>&1 || {
    echo "fuzz $target: a committed input FAILS, see $build/fuzz-work/$target.corpus.log" >&2
    tail -n 40 "$build/fuzz-work/$target.corpus.log" >&2
    return 1
  }
  echo "fuzz $target: the ${#files[@]} committed inputs and seeds pass"
}

# The library's leak and no other: the plain program leaks on the broken
# chained file without the suppressions and not with them, and a file opened
# and never cleared still leaks with them.
check_vorbis_suppression() {
  local program="$build/vorbis_open_check" finding="$top/fuzz/corpus/sound/chained_bad_second_link.ogg" clean
  clean="$(find "$seeds/tree/data" -name '*.ogg' | sort | head -n 1)"
  clang -g -O1 -fsanitize=address "$top/fuzz/vorbis_open_check.c" -o "$program" -lvorbisfile
  local ok=1
  LSAN_OPTIONS= "$program" "$finding" > /dev/null 2> "$build/fuzz-work/vorbis_plain.log"
  [ $? -eq 3 ] && ok=0  # the library refused it and LeakSanitizer said nothing: fixed there
  grep -q "detected memory leaks" "$build/fuzz-work/vorbis_plain.log" || ok=0
  [ "$ok" = 1 ] || echo "libvorbisfile no longer leaks on $finding: drop its line from fuzz/lsan_suppressions.txt" >&2
  "$program" "$finding" > /dev/null 2> "$build/fuzz-work/vorbis_suppressed.log"
  [ $? -eq 3 ] || { ok=0; echo "with the suppressions the broken chained file still reports:" >&2
    cat "$build/fuzz-work/vorbis_suppressed.log" >&2; }
  "$program" "$clean" --no-clear > /dev/null 2> "$build/fuzz-work/vorbis_no_clear.log"
  grep -q "detected memory leaks" "$build/fuzz-work/vorbis_no_clear.log" ||
    { ok=0; echo "the suppressions hide an Ogg file opened and never cleared ($clean)" >&2; }
  [ "$ok" = 1 ] && echo "fuzz: libvorbisfile's own leak is the one suppressed; a missed ov_clear still reports"
  [ "$ok" = 1 ]
}

pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work"
  corpus=("$work" "$seeds/$target")
  [ -d "$top/fuzz/corpus/$target" ] && corpus+=("$top/fuzz/corpus/$target")
  if [ "$ci" = 1 ]; then
    limit=(-seed=1 -runs="${ZORVATH_FUZZ_RUNS:-${ci_runs[$target]}}" -timeout=60)
  else
    limit=(-seed="$seed" -max_total_time="$seconds" -timeout=20)
  fi
  (
    [ "$ci" = 1 ] && { replay_corpus "$target" || exit 1; }
    "$build/fuzz/fuzz_$target" "${limit[@]}" -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "${corpus[@]}" > "$build/fuzz-work/$target.log" 2>&1
  ) &
  pids+=($!)
done

failed=0
if [ "$ci" = 1 ]; then
  check_vorbis_suppression || failed=1
fi
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    log="$build/fuzz-work/${targets[$i]}.log"
    echo "fuzz ${targets[$i]}: no finding ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') runs, $(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$') a second)"
  else
    failed=1
    echo "fuzz ${targets[$i]}: FINDING, see $build/fuzz-work/${targets[$i]}.log" >&2
    tail -n 40 "$build/fuzz-work/${targets[$i]}.log" >&2
  fi
done
exit "$failed"
