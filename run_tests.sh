#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: once in a normal
# build and once with AddressSanitizer and UndefinedBehaviorSanitizer; between
# the two, a clang build checks that replays play the same in both compilers.
# Then a ThreadSanitizer build runs the tests of the code that runs threads
# (platform, services, tools, the stage load).
# The tests run headless on SDL's dummy video and audio drivers. Under CI
# (CI set) the fuzz targets then run too, the same inputs every time
# (fuzz/run_fuzzers.sh --ci).
# Warnings are errors here; a plain build keeps them as warnings.
# Every step runs, whichever failed before it (a later build does not need
# an earlier one's tests to pass); each says its time, and the run ends
# failing with the names of the steps that failed.
set -eu
top="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

failed_steps=()
step() {  # name, command...
  local name="$1" start="$SECONDS" status=0
  shift
  echo "== step $name"
  "$@" || status=$?
  echo "== step $name: $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo ", FAILED (status $status)")"
  [ "$status" -eq 0 ] || failed_steps+=("$name")
  return 0
}

install_packages() {
  "$top/tools/install_deps.sh"
  # The tests in a real window need Xvfb and its tools; without them those
  # tests are left out and the others run.
  "$top/tools/install_deps.sh" --window-tests ||
    echo "Xvfb could not be installed: the tests in a real window are skipped" >&2
}

build() {  # folder, cmake options...
  local folder="$1"
  shift
  cmake -S "$top" -B "$folder" -DZORVATH_WERROR=ON "$@" && cmake --build "$folder" -j"$jobs"
}

run_ctest() {  # folder, ctest options...
  local folder="$1"
  shift
  (cd "$folder" && ctest --output-on-failure -j"$jobs" "$@")
}

# ThreadSanitizer: every report fails the run but Mesa's races with itself
# (tools/tsan_reports.sh reads the reports the tests leave in the log folder).
# Its runtime needs the fixed memory layout setarch gives (a kernel's wide
# address randomisation can overlap the shadow it reserves).
run_tsan_tests() {
  local logs="$top/build-tsan/tsan-reports" status=0
  rm -rf "$logs"
  mkdir -p "$logs"
  (cd "$top/build-tsan" &&
    TSAN_OPTIONS="halt_on_error=0 exitcode=0 second_deadlock_stack=1 log_path=$logs/tsan" \
      setarch "$(uname -m)" -R ctest --output-on-failure -j"$jobs" --timeout 600 -E '^(replay_|campaign_)') ||
    status=1
  "$top/tools/tsan_reports.sh" "$logs" || status=1
  return "$status"
}

step "install" install_packages
step "build" build "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "tests" run_ctest "$top/build" --timeout 300

# A second build with clang at -O2: a recorded replay must give the same state
# hashes, frame by frame, in both builds and in two runs of each.
if [ "${ZORVATH_SKIP_CLANG:-0}" != "1" ]; then
  step "clang replays" env ZORVATH_JOBS="$jobs" "$top/tools/check_replays_across_compilers.sh" "$top/build" \
    "$top/build-clang"
fi

if [ "${ZORVATH_SKIP_SANITIZERS:-0}" != "1" ]; then
  step "sanitizer build" build "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZORVATH_SANITIZE=ON \
    -DZORVATH_BENCH=OFF
  step "sanitizer tests" env ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    bash -c "cd '$top/build-sanitize' && ctest --output-on-failure -j'$jobs' --timeout 600"
fi

if [ "${ZORVATH_SKIP_TSAN:-0}" != "1" ]; then
  step "tsan build" build "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVATH_TSAN=ON -DZORVATH_BENCH=OFF
  step "tsan tests" run_tsan_tests
fi

if [ -n "${CI:-}" ]; then
  step "fuzz" "$top/fuzz/run_fuzzers.sh" --ci
fi

if [ ${#failed_steps[@]} -ne 0 ]; then
  echo "FAILED steps: ${failed_steps[*]}" >&2
  exit 1
fi
echo "every step passed"
