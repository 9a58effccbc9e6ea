#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a fixed time with a fixed
# seed, all at once. Any finding (a crash, a sanitizer report, a leak, a
# timeout) fails the run; its input is kept in build-fuzz/findings/. Once the
# fault is fixed, copy that input into fuzz/corpus/<target>/ so that every
# later run tries it first.
#   fuzz/run_fuzzers.sh              every target, 30 s each
#   ZORVATH_FUZZ_SECONDS=300 fuzz/run_fuzzers.sh
# CI runs them 150 s each (all at once, so about 150 s of wall time): on an
# idle machine each target's coverage of its reader stops growing within
# about 90 s, the sound target at some 2000 inputs a second.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
seconds="${ZORVATH_FUZZ_SECONDS:-30}"
jobs="$(nproc)"
targets=(map stage_map replay settings script picture sound input_script)

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVATH_FUZZ=ON -DZORVATH_TESTS=OFF -DZORVATH_BENCH=OFF > /dev/null
cmake --build "$build" -j"$jobs" > /dev/null

# Seeds: small files of the stand-in data tree, and the committed corpus.
seeds="$build/fuzz-seeds"
rm -rf "$seeds" "$build/fuzz-work" "$build/fuzz-tmp" "$build/findings"
mkdir -p "$seeds" "$build/findings" "$build/fuzz-tmp"
export TMPDIR="$build/fuzz-tmp"  # the targets' working folders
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

pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work"
  corpus=("$work" "$seeds/$target")
  [ -d "$top/fuzz/corpus/$target" ] && corpus+=("$top/fuzz/corpus/$target")
  "$build/fuzz/fuzz_$target" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "${corpus[@]}" > "$build/fuzz-work/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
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
