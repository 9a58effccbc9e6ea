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
MENU_STEP=1.5  # seconds between the presses from the title intro into play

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
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -s "$work/display" ] && break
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

# Connections to the X server fail now and then: each xdotool call is retried.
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
    for _ in $(seq 100); do
      box="$(top_windows | grep -v '"ZORVATH"' | awk '{print $1}' | head -1)"
      [ -n "$box" ] && break
      sleep 0.1
    done
    if [ -n "$box" ]; then
      x xdotool windowfocus --sync "$box"
      x xdotool key "$1"
      for _ in $(seq 100); do
        window="$(window_named ZORVATH)"
        [ -n "$window" ] && break
        sleep 0.1
      done
    fi
    if [ -n "$window" ]; then
      # SDL may make the window anew for its renderer: the one left counts.
      sleep 1
      game_window="$(window_named ZORVATH)"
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

resize() {  # width height
  x xdotool windowsize --sync "$game_window" "$1" "$2"
  sleep 0.6  # some frames at the new size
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
  local before
  before="$(shot_count)"
  press p 0.2
  for _ in $(seq 30); do
    [ "$(shot_count)" -gt "$before" ] && break
    sleep 0.1
  done
  local shot
  shot="$(find "$work/game/ScreenShots" -name 'SS*.bmp' | sort | tail -1)"
  if [ "$(shot_count)" -le "$before" ]; then
    fail "$label: the screenshot key saved nothing"
    return
  fi
  sleep 0.3
  timeout 20 import -window "$game_window" "$work/capture.png"
  sleep 0.3
  timeout 20 import -window "$game_window" "$work/capture2.png"
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$work/capture.png" "$keep/$renderer-$label.png"
  # In play the board's armour bar is green at (150, 435) of the picture.
  case "$label" in play* | full-screen*)
    local armour red green
    armour="$(convert "$shot" -format '%[fx:int(255*p{150,435}.r)] %[fx:int(255*p{150,435}.g)]' info:)"
    read -r red green <<< "$armour"
    # (dimmed while paused)
    if [ "${green:-0}" -lt 80 ] || [ "${green:-0}" -lt $((2 * ${red:-255})) ]; then
      fail "$label: the screenshot shows no board (armour bar $armour): the game is not in play"
    fi
    ;;
  esac
  local size w h
  size="$(window_size)"
  read -r w h <<< "$size"
  # Paused, only the frame rate on the score line may change.
  if over "$(rmse "$work/capture.png" "$work/capture2.png")" "$MAX_STILL_CHANGE"; then
    fail "$label: the picture moved between two captures (not a still scene)"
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
# briefing, into play.
for _ in 1 2 3 4 5 6 7; do press z "$MENU_STEP"; done
sleep 3
resize 900 560
press q 0.5
check_picture play-paused-900x560
press q 0.5
resize 960 500
press q 0.5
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
press q 0.5
# A scene change at a size other than 640x480: back to the title, its menu.
press r 3
press z 2
check_picture title-menu-after-play-900x560
resize 960 500
check_picture title-menu-960x500
stop_game

# Full screen from the start-up question.
if ! start_game Return; then
  echo "FAILED ($renderer): the game opened no full-screen window: $(cat "$work/game.log")" >&2
  exit 1
fi
for _ in 1 2 3 4 5 6 7; do press z "$MENU_STEP"; done
sleep 3
press q 0.5
check_picture full-screen-paused
stop_game

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed ($renderer); the game said: $(cat "$work/game.log")" >&2
  exit 1
fi
echo "the picture scaled with the window at every size ($renderer)"
