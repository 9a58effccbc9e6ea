#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: once in a normal
# build and once with AddressSanitizer and UndefinedBehaviorSanitizer; between
# the two, a clang build checks that replays play the same in both compilers.
# Then a ThreadSanitizer build runs the tests of the code that runs threads
# (platform, services, tools, the stage load).
# The tests run headless on SDL's dummy video and audio drivers. Under CI
# (CI set) the fuzz targets then run too, all at once, 150 s each.
# Warnings are errors here; a plain build keeps them as warnings.
set -eu
top="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

"$top/tools/install_deps.sh"
# The tests in a real window need Xvfb and its tools; without them those tests
# are left out and the others run.
"$top/tools/install_deps.sh" --window-tests ||
  echo "Xvfb could not be installed: the tests in a real window are skipped" >&2

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVATH_WERROR=ON
cmake --build "$top/build" -j"$jobs"
(cd "$top/build" && ctest --output-on-failure -j"$jobs" --timeout 300)

# A second build with clang at -O2: a recorded replay must give the same state
# hashes, frame by frame, in both builds and in two runs of each.
if [ "${ZORVATH_SKIP_CLANG:-0}" != "1" ]; then
  ZORVATH_JOBS="$jobs" "$top/tools/check_replays_across_compilers.sh" "$top/build" "$top/build-clang"
fi

if [ "${ZORVATH_SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZORVATH_SANITIZE=ON -DZORVATH_BENCH=OFF -DZORVATH_WERROR=ON
  cmake --build "$top/build-sanitize" -j"$jobs"
  (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j"$jobs" --timeout 600)
fi

# ThreadSanitizer: any report fails the run. Its runtime needs the fixed
# memory layout setarch gives (a kernel's wide address randomisation can
# overlap the shadow it reserves). The suppressions name system libraries only.
if [ "${ZORVATH_SKIP_TSAN:-0}" != "1" ]; then
  cmake -S "$top" -B "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVATH_TSAN=ON -DZORVATH_BENCH=OFF -DZORVATH_WERROR=ON
  cmake --build "$top/build-tsan" -j"$jobs"
  (cd "$top/build-tsan" &&
     TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$top/tools/tsan_suppressions.txt" \
     setarch "$(uname -m)" -R ctest --output-on-failure -j"$jobs" --timeout 600 -E '^(replay_|campaign_)')
fi

if [ -n "${CI:-}" ]; then
  ZORVATH_FUZZ_SECONDS="${ZORVATH_FUZZ_SECONDS:-150}" "$top/fuzz/run_fuzzers.sh"
fi
