#!/usr/bin/env bash
# The start-up question under Xvfb ends on SIGINT, SIGTERM and SIGHUP at
# once: the game ends by that signal, and the question's processes and its
# box are gone with it. Without Xvfb or xdotool it says so and skips (77).
#   tests/tools/startup_question_signals.sh <zorvath> <make_standin_data>
set -u
game_program="$1"
standin_program="$2"
SKIPPED=77
for tool in Xvfb xdotool xwininfo timeout; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed; tools/install_deps.sh --window-tests installs what this test needs"
    exit "$SKIPPED"
  fi
done
work="$(mktemp -d "${TMPDIR:-/tmp}/startup_question_signals.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# -noreset: by default the server resets when its last client leaves, and a
# client connecting meanwhile is refused. This test's own polls come and go,
# so the game's first connection (the question's) could fall into a reset:
# the question then never showed and the game started in a window.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 600); do  # a minute at most
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

top_windows() {
  timeout 20 xwininfo -root -children 2> /dev/null | grep -E '^ +0x[0-9a-f]+ "'
}

# Every process below the given one, one pid a line.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2> /dev/null); do
    echo "$child"
    descendants "$child"
  done
}

start_xvfb || {
  echo "SKIPPED: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit "$SKIPPED"
}
mkdir "$work/game"
"$standin_program" "$work/game" > "$work/standin.log" 2>&1 || {
  fail "the stand-in data: $(cat "$work/standin.log")"
  exit 1
}

for signal in INT TERM HUP; do
  (cd "$work/game" &&
    exec env -u XDG_RUNTIME_DIR TMPDIR="$work" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
      "$game_program") > "$work/game.log" 2>&1 &
  game_pid=$!
  box=""
  for _ in $(seq 600); do  # until the question's box is up, a minute at most
    box="$(top_windows | awk '{print $1}' | head -1)"
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    fail "SIG$signal: the question never showed: $(cat "$work/game.log")"
    kill -KILL "$game_pid" 2> /dev/null
    wait "$game_pid" 2> /dev/null
    game_pid=""
    continue
  fi
  asking="$(descendants "$game_pid")"
  [ -n "$asking" ] || fail "SIG$signal: the question has no process of its own"
  kill -s "$signal" "$game_pid"
  ended=""
  for _ in $(seq 600); do  # it ends at once; a minute bounds the wait
    kill -0 "$game_pid" 2> /dev/null || {
      ended=yes
      break
    }
    sleep 0.1
  done
  if [ -z "$ended" ]; then
    fail "SIG$signal: the game still asks a minute later"
    kill -KILL "$game_pid" 2> /dev/null
  fi
  wait "$game_pid"
  status=$?
  game_pid=""
  expected=$((128 + $(kill -l "$signal")))
  [ -z "$ended" ] || [ "$status" -eq "$expected" ] || fail "SIG$signal: exit status $status, not $expected"
  for pid in $asking; do
    gone=""
    for _ in $(seq 600); do  # a minute at most
      kill -0 "$pid" 2> /dev/null || {
        gone=yes
        break
      }
      sleep 0.1
    done
    [ -n "$gone" ] || fail "SIG$signal: the question's process $pid outlived the game"
    kill -KILL "$pid" 2> /dev/null
  done
  left=""
  for _ in $(seq 600); do  # a minute at most
    left="$(top_windows)"
    [ -z "$left" ] && break
    sleep 0.1
  done
  [ -z "$left" ] || fail "SIG$signal: windows left: $left"
done

[ "$failures" -eq 0 ] && echo "the start-up question ends on each signal"
exit $((failures > 0))
