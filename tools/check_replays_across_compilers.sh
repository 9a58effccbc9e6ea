#!/usr/bin/env bash
# Builds the replay runner a second time with clang at -O2 beside the gcc
# build, records a replay of stage 1 on the stand-in map from an input script,
# and checks that the per-frame state hashes agree: the gcc and the clang
# recordings, two playbacks in each build, and each build's playback against
# the other's recording. A divergence prints the first play frame and the
# records that differ. Then the clang build plays every recorded run of
# tests/replay_scripts/*.cmake, whole, against the committed golden hashes (the
# gcc build's) and with and without drawing, as CTest does in the gcc build.
#
# Usage: tools/check_replays_across_compilers.sh [gcc build dir] [clang build dir]
# (defaults build/ and build-clang/; the gcc build must hold replay_runner and
# make_standin_data already). The gcc build is the one whose warnings are
# errors; clang's own warnings do not fail this check.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
gcc_build="${1:-$top/build}"
clang_build="${2:-$top/build-clang}"
jobs="${ZORVATH_JOBS:-$(nproc)}"
script="$top/tests/replay_scripts/stage1_play.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

cmake -S "$top" -B "$clang_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2 \
  -DZORVATH_TESTS=ON -DZORVATH_BENCH=OFF -DZORVATH_WERROR=OFF >/dev/null
cmake --build "$clang_build" -j"$jobs" --target replay_runner make_standin_data 2>&1 | { grep -E "warning:" || true; }

work="$(mktemp -d /tmp/zorvath_replays_XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$gcc_build/make_standin_data" "$work/game" >/dev/null

gcc_runner="$gcc_build/replay_runner"
clang_runner="$clang_build/replay_runner"
replay="$work/gcc.rpy"
"$gcc_runner" "$work/game" --record "$script" "$replay" --stage 1 >"$work/gcc_recorded.txt"
"$clang_runner" "$work/game" --record "$script" "$work/clang.rpy" --stage 1 >"$work/clang_recorded.txt"
frames="$(wc -l <"$work/gcc_recorded.txt")"
echo "recorded $frames play frames of stage 1"
cmp "$replay" "$work/clang.rpy"

status=0
check() {
  echo "== $1"
  shift
  "$@" || status=1
}
check "gcc: two playbacks" "$gcc_runner" "$work/game" "$replay" --twice --frames "$frames"
check "clang: two playbacks" "$clang_runner" "$work/game" "$replay" --twice --frames "$frames"
check "gcc playback against the gcc recording" \
  "$gcc_runner" "$work/game" "$replay" --frames "$frames" --against "$work/gcc_recorded.txt"
check "clang playback against the gcc recording" \
  "$clang_runner" "$work/game" "$replay" --frames "$frames" --against "$work/gcc_recorded.txt"
check "gcc playback against the clang recording" \
  "$gcc_runner" "$work/game" "$replay" --frames "$frames" --against "$work/clang_recorded.txt"
check "clang: every recorded run against its golden hashes" \
  bash -c "cd '$clang_build' && ctest -R '^replay_' --output-on-failure -j'$jobs' --timeout 1800"
exit $status
