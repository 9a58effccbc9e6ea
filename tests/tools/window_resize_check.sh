#!/usr/bin/env bash
# The game in a real window under Xvfb, as a player meets it: it starts, the
# start-up question is answered, the window is resized with xdotool on the
# title menu, during play, while paused and across a scene change, and each
# time the window is captured and compared with the game's own screenshot of
# the back screen, scaled to the window as the picture must be (the whole
# picture, its board and its score line, with black bars beside).
#   tests/tools/window_resize_check.sh <zorvath> <make_standin_data> <renderer>
# renderer: opengl or software. Without Xvfb, xdotool or ImageMagick it says
# so and skips (exit 77); tools/install_deps.sh --window-tests installs them.
# ZORVATH_WINDOW_CHECK_KEEP=<folder> keeps every capture there.
set -u
game_program="$1"
standin_program="$2"
renderer="$3"
SKIPPED=77
SCREEN_W=1280
SCREEN_H=1024
# Normalised RMSE of a capture against the scaled screenshot: the two scalers
# differ at sharp edges (about 0.03 measured); a cropped or unscaled picture
# is far above (0.2 and more).
MAX_PICTURE_ERROR=0.08
MAX_BAR_LEVEL=0.02  # the bars beside the picture are black
MAX_STILL_CHANGE=0.01
# Nothing here waits a fixed time for the game: each step polls the window
# (a capture every POLL seconds) until what it needs is on screen, within a
# bound that a loaded machine keeps far inside, and fails with what it saw.
POLL=0.2
STILL_LIMIT=60     # seconds for a scene to come to rest (a fade, a resize)
SETTLE_LIMIT=8     # seconds after a menu press before the next one
MENU_PRESSES=25    # presses from the title intro into play, at most
SHOT_LIMIT=30      # seconds for the screenshot key's file to appear
START_LIMIT=60     # seconds for the X server, the start-up question, the window

for tool in Xvfb xdotool xwininfo import convert compare timeout; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed; tools/install_deps.sh --window-tests installs what this test needs"
    exit "$SKIPPED"
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/window_resize_check.XXXXXX")"
keep="${ZORVATH_WINDOW_CHECK_KEEP:-}"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED ($renderer): $*" >&2
  failures=$((failures + 1))
}

start_xvfb() {
  for _ in 1 2 3; do
    rm -f "$work/display"
    # -noreset: the server must not reset when its last client leaves, or a
    # connection (the game's, or a capture's) made meanwhile is refused.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    local start="$SECONDS"
    while [ ! -s "$work/display" ] && [ $((SECONDS - start)) -lt "$START_LIMIT" ]; do
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      DISPLAY=":$(cat "$work/display")"
      export DISPLAY
      return 0
    fi
    kill "$xvfb_pid" 2> /dev/null
    xvfb_pid=""
  done
  return 1
}

# Each X call is bounded, and retried a few times: a call that hangs or fails
# once under load does not fail the check.
x() {
  for _ in 1 2 3 4 5; do
    timeout 20 "$@" 2> /dev/null && return 0
    sleep 0.2
  done
  return 1
}

# The top-level windows, one line each: id "name" ... (the start-up question
# has a name xdotool's search does not match).
top_windows() {
  timeout 20 xwininfo -root -children 2> /dev/null | grep -E '^ +0x[0-9a-f]+ "'
}

window_named() {  # name; prints the first such window
  top_windows | grep -F "\"$1\"" | awk '{print $1}' | head -1
}

press() {  # key, held a few frames
  x xdotool keydown "$1"
  sleep 0.1
  x xdotool keyup "$1"
  sleep "${2:-0.4}"
}

# Starts the game and answers the start-up question (Escape: in a window,
# Return: full screen). SDL falls back to no window at all when its X
# connection fails; such a start is tried again.
start_game() {  # answer
  mkdir -p "$work/game"
  for _ in 1 2 3; do
    (cd "$work/game" &&
      exec env -u XDG_RUNTIME_DIR TMPDIR="$work" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER="$renderer" \
        timeout -k 5 600 "$game_program") > "$work/game.log" 2>&1 &
    game_pid=$!
    local box="" window=""
    local start="$SECONDS"
    while [ $((SECONDS - start)) -lt "$START_LIMIT" ]; do
      box="$(top_windows | grep -v '"ZORVATH"' | awk '{print $1}' | head -1)"
      [ -n "$box" ] && break
      sleep 0.1
    done
    if [ -n "$box" ]; then
      x xdotool windowfocus --sync "$box"
      x xdotool key "$1"
      start="$SECONDS"
      while [ $((SECONDS - start)) -lt "$START_LIMIT" ]; do
        window="$(window_named ZORVATH)"
        [ -n "$window" ] && break
        sleep 0.1
      done
    fi
    if [ -n "$window" ]; then
      # SDL may make the window anew for its renderer: the one left counts,
      # the same window on three looks in a row, shown.
      local same=0 seen=""
      start="$SECONDS"
      while [ $((SECONDS - start)) -lt "$START_LIMIT" ]; do
        window="$(window_named ZORVATH)"
        if [ -n "$window" ] && [ "$window" = "$seen" ] &&
          timeout 20 xwininfo -id "$window" 2> /dev/null | grep -q 'Map State: IsViewable'; then
          same=$((same + 1))
          [ "$same" -ge 3 ] && break
        else
          same=0
        fi
        seen="$window"
        sleep 0.1
      done
      game_window="$window"
      x xdotool windowfocus --sync "$game_window"
      return 0
    fi
    kill "$game_pid" 2> /dev/null
    wait "$game_pid" 2> /dev/null
    game_pid=""
  done
  return 1
}

stop_game() {
  kill "$game_pid" 2> /dev/null
  wait "$game_pid" 2> /dev/null
  game_pid=""
}

resize() {  # width height; check_picture then waits for the picture at the new size
  x xdotool windowsize --sync "$game_window" "$1" "$2"
}

window_size() {
  timeout 20 xwininfo -id "$game_window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}

# Where the 640x480 picture must be in a window of this size: scaled by the
# smaller ratio, centred.
picture_rect() {  # width height
  awk -v w="$1" -v h="$2" 'BEGIN {
    s = (w / 640 < h / 480) ? w / 640 : h / 480
    pw = int(640 * s); ph = int(480 * s)
    printf "%d %d %d %d\n", pw, ph, int((w - pw) / 2), int((h - ph) / 2)
  }'
}

rmse() {  # image image: the normalised error
  compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}

over() {  # value limit
  awk -v v="$1" -v l="$2" 'BEGIN {exit !(v == "" || v > l)}'
}

capture() {  # file: the game's window now
  timeout 20 import -window "$game_window" "$1" 2> /dev/null
}

# Whether a picture shows the status board: its armour bar green at (150, 435)
# of the 640x480 picture and its shield bar cyan at (140, 450), wherever the
# window puts the picture (dimmed while paused; a menu page's green panel
# there is no board).
board_in() {  # capture
  local cw ch pw ph ox oy
  read -r cw ch <<< "$(identify -format '%w %h' "$1" 2> /dev/null)"
  [ -n "$cw" ] || return 1
  read -r pw ph ox oy <<< "$(picture_rect "$cw" "$ch")"
  local red green blue
  read -r red green blue <<< "$(picture_pixel "$1" 150 435 "$pw" "$ph" "$ox" "$oy")"
  [ "${green:-0}" -ge 80 ] && [ "${green:-0}" -ge $((2 * ${red:-255})) ] && [ "${green:-0}" -ge $((2 * ${blue:-255})) ] ||
    return 1
  read -r red green blue <<< "$(picture_pixel "$1" 140 450 "$pw" "$ph" "$ox" "$oy")"
  [ "${blue:-0}" -ge 100 ] && [ "${green:-0}" -ge 80 ] && [ "${green:-0}" -ge $((2 * ${red:-255})) ]
}

picture_pixel() {  # image, x y of the 640x480 picture, its rect in the image: prints r g b (0-255)
  local px=$(($6 + $2 * $4 / 640)) py=$(($7 + $3 * $5 / 480))
  convert "$1" -format "%[fx:int(255*p{$px,$py}.r)] %[fx:int(255*p{$px,$py}.g)] %[fx:int(255*p{$px,$py}.b)]" info: 2> /dev/null
}

# Two captures in a row, POLL apart, that agree and have the window's size:
# the scene is at rest. Leaves the later one in $work/still.png; false when
# the limit passes first ($work/moving.png then holds the last capture).
wait_still() {  # limit in seconds
  local limit="$1" start="$SECONDS" size w h cw ch change
  rm -f "$work/still_a.png"
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    if capture "$work/still_b.png"; then
      size="$(window_size)"
      read -r w h <<< "$size"
      read -r cw ch <<< "$(identify -format '%w %h' "$work/still_b.png" 2> /dev/null)"
      if [ -f "$work/still_a.png" ] && [ "$cw" = "$w" ] && [ "$ch" = "$h" ]; then
        change="$(rmse "$work/still_a.png" "$work/still_b.png")"
        if ! over "$change" "$MAX_STILL_CHANGE"; then
          mv "$work/still_b.png" "$work/still.png"
          return 0
        fi
      fi
      mv "$work/still_b.png" "$work/still_a.png"
    fi
    sleep "$POLL"  # the poll's pace, not a wait for the game
  done
  [ -f "$work/still_a.png" ] && cp "$work/still_a.png" "$work/moving.png"
  return 1
}

# Q again: play goes on once a capture differs from the paused one.
unpause() {  # label
  press q 0
  local start="$SECONDS" change
  while [ $((SECONDS - start)) -lt "$STILL_LIMIT" ]; do
    if capture "$work/going.png"; then
      change="$(rmse "$work/still.png" "$work/going.png")"
      over "$change" "$MAX_STILL_CHANGE" && return 0
    fi
    sleep "$POLL"
  done
  fail "$1: Q did not end the pause within $STILL_LIMIT s"
  return 1
}

keep_capture() {  # file, name
  [ -n "$keep" ] && [ -f "$1" ] && mkdir -p "$keep" && cp "$1" "$keep/$renderer-$2.png"
  return 0
}

# From the title intro, through the menu pages and the briefing, into play:
# a press, then the next once the picture is at rest or SETTLE_LIMIT has
# passed (the intro and the briefing move until a press ends them), until a
# capture shows the board.
enter_play() {  # label
  local presses
  for presses in $(seq "$MENU_PRESSES"); do
    press z 0
    local start="$SECONDS"
    while [ $((SECONDS - start)) -lt "$SETTLE_LIMIT" ]; do
      if capture "$work/menu.png" && board_in "$work/menu.png"; then
        echo "in play after $presses presses ($renderer $1)"
        return 0
      fi
      wait_still 2 && break
    done
  done
  keep_capture "$work/menu.png" "$1-never-in-play"
  fail "$1: no board after $MENU_PRESSES presses from the title intro: the game never reached play"
  return 1
}

# Back to the title with R (the board goes), then one press ends the title
# intro, which moves until a press or its own end; another only if the
# picture has not come to rest meanwhile (the menu rests once faded in).
back_to_title_menu() {  # label
  press r 0
  local start="$SECONDS"
  while capture "$work/menu.png" && board_in "$work/menu.png"; do
    if [ $((SECONDS - start)) -ge "$STILL_LIMIT" ]; then
      keep_capture "$work/menu.png" "$1-still-in-play"
      fail "$1: R did not leave play within $STILL_LIMIT s"
      return 1
    fi
    sleep "$POLL"
  done
  local tries
  for tries in 1 2 3; do
    press z 0
    wait_still "$SETTLE_LIMIT" && return 0
  done
  keep_capture "$work/moving.png" "$1-never-at-rest"
  fail "$1: the title menu never came to rest"
  return 1
}

# Compares one region of the picture (in picture pixels) between the capture
# and the scaled screenshot.
check_region() {  # label, name, x y w h of the 640x480 picture, capture, expected, rect
  local label="$1" name="$2" rx="$3" ry="$4" rw="$5" rh="$6" capture="$7" expected="$8"
  local pw="$9" ph="${10}" ox="${11}" oy="${12}"
  local geometry
  geometry="$(awk -v x="$rx" -v y="$ry" -v w="$rw" -v h="$rh" -v pw="$pw" -v ph="$ph" 'BEGIN {
    sx = pw / 640; sy = ph / 480
    printf "%dx%d+%d+%d", int(w * sx), int(h * sy), int(x * sx), int(y * sy)
  }')"
  convert "$expected" -crop "$geometry" +repage "$work/want_region.png"
  convert "$capture" -crop "${pw}x${ph}+${ox}+${oy}" +repage -crop "$geometry" +repage "$work/got_region.png"
  local error
  error="$(rmse "$work/want_region.png" "$work/got_region.png")"
  if over "$error" "$MAX_PICTURE_ERROR"; then
    fail "$label: $name differs from the scaled back screen (error ${error:-none})"
  fi
  errors_seen="$errors_seen $error"
}

shot_count() { find "$work/game/ScreenShots" -name 'SS*.bmp' | wc -l; }

# The game's screenshot (the back screen as drawn) and a capture of the window
# at the same still picture: the scene must not move between the two.
check_picture() {  # label
  local label="$1"
  if ! wait_still "$STILL_LIMIT"; then
    keep_capture "$work/moving.png" "$label-moving"
    fail "$label: the picture never came to rest within $STILL_LIMIT s (not a still scene)"
    return
  fi
  cp "$work/still.png" "$work/capture.png"
  local before
  before="$(shot_count)"
  press p 0
  local start="$SECONDS"
  while [ "$(shot_count)" -le "$before" ] && [ $((SECONDS - start)) -lt "$SHOT_LIMIT" ]; do
    sleep "$POLL"
  done
  if [ "$(shot_count)" -le "$before" ]; then
    fail "$label: the screenshot key saved nothing within $SHOT_LIMIT s"
    return
  fi
  local shot
  shot="$(find "$work/game/ScreenShots" -name 'SS*.bmp' | sort | tail -1)"
  # The scene must still be the one captured: at rest on both sides of the shot.
  capture "$work/capture2.png"
  keep_capture "$work/capture.png" "$label"
  case "$label" in play* | full-screen*)
    board_in "$shot" || fail "$label: the screenshot shows no board: the game is not in play"
    ;;
  esac
  local size w h
  size="$(window_size)"
  read -r w h <<< "$size"
  # Paused, only the frame rate on the score line may change.
  local moved
  moved="$(rmse "$work/capture.png" "$work/capture2.png")"
  if over "$moved" "$MAX_STILL_CHANGE"; then
    keep_capture "$work/capture2.png" "$label-after-the-shot"
    fail "$label: the picture moved while the screenshot was taken (change ${moved:-none})"
    return
  fi
  local cw ch
  read -r cw ch <<< "$(identify -format '%w %h' "$work/capture.png")"
  if [ "$cw" != "$w" ] || [ "$ch" != "$h" ]; then
    fail "$label: the capture is ${cw}x${ch}, the window ${w}x${h}"
    return
  fi
  local pw ph ox oy
  read -r pw ph ox oy <<< "$(picture_rect "$w" "$h")"
  errors_seen=""
  convert "$shot" -resize "${pw}x${ph}!" "$work/want.png"
  check_region "$label" "the picture" 0 0 640 480 "$work/capture.png" "$work/want.png" "$pw" "$ph" "$ox" "$oy"
  check_region "$label" "the board's frame" 0 420 640 60 "$work/capture.png" "$work/want.png" "$pw" "$ph" "$ox" "$oy"
  check_region "$label" "the score line" 0 0 640 20 "$work/capture.png" "$work/want.png" "$pw" "$ph" "$ox" "$oy"
  local bar level
  for bar in "${ox}x${h}+0+0" "${ox}x${h}+$((ox + pw + 1))+0" "${w}x${oy}+0+0" "${w}x${oy}+0+$((oy + ph + 1))"; do
    case "$bar" in 0x* | 1x* | *x0+* | *x1+*) continue ;; esac
    level="$(convert "$work/capture.png" -crop "$bar" +repage -colorspace Gray -format '%[fx:mean]' info:)"
    if over "$level" "$MAX_BAR_LEVEL"; then
      fail "$label: the bar $bar beside the picture is not black (level $level)"
    fi
  done
  echo "checked $renderer $label at ${w}x${h} (errors of the picture, board, score line:$errors_seen)"
}

if ! start_xvfb; then
  echo "SKIPPED: Xvfb would not start here: $(cat "$work/xvfb.log" 2> /dev/null)"
  exit "$SKIPPED"
fi
"$standin_program" "$work/game" > /dev/null || {
  echo "FAILED: no stand-in data" >&2
  exit 1
}
mkdir -p "$work/game/Option" "$work/game/ScreenShots" "$work/game/replay/"{easy,normal,hard,insane}

# In a window: into play, resized during play and paused, back to the title.
if ! start_game Escape; then
  echo "FAILED ($renderer): the game opened no window: $(cat "$work/game.log")" >&2
  exit 1
fi
# The title intro, then the menu: start, difficulty, weapon, special, the
# briefing, into play; there the window is resized, and Q pauses.
enter_play window || exit 1
resize 900 560
press q 0
check_picture play-paused-900x560
unpause play-900x560
resize 960 500
press q 0
check_picture play-paused-960x500
resize 640 480
check_picture play-paused-640x480
# A window the size of the screen, as a window manager's full screen would
# make it, then back.
x xdotool windowmove --sync "$game_window" 0 0
resize "$SCREEN_W" "$SCREEN_H"
check_picture play-paused-screen-size
resize 640 480
check_picture play-paused-back-to-640x480
resize 900 560
check_picture play-paused-resized-while-paused
unpause play-resized-while-paused
# A scene change at a size other than 640x480: back to the title, its menu.
back_to_title_menu title-menu-after-play-900x560 &&
  check_picture title-menu-after-play-900x560
resize 960 500
check_picture title-menu-960x500
stop_game

# Full screen from the start-up question.
if ! start_game Return; then
  echo "FAILED ($renderer): the game opened no full-screen window: $(cat "$work/game.log")" >&2
  exit 1
fi
enter_play full-screen || exit 1
press q 0
check_picture full-screen-paused
stop_game

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed ($renderer); the game said: $(cat "$work/game.log")" >&2
  exit 1
fi
echo "the picture scaled with the window at every size ($renderer)"
