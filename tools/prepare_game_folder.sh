#!/usr/bin/env bash
# Prepares a game folder for play: the stand-in data when the folder has no
# data of its own, the folders the game writes into, and audible volumes.
#   tools/prepare_game_folder.sh <game folder> <make_standin_data program>
set -eu
game_dir="$1"
make_standin_data="$2"
# Levels on the volume page's steps of 25, of 0 to 100.
effects_volume=75
music_volume=50

mkdir -p "$game_dir"
# A folder without data gets the stand-in tree; a stand-in tree is made anew
# (so it follows the game); a player's own data/ is never touched.
if [ ! -d "$game_dir/data" ] || [ -f "$game_dir/data/STANDIN.txt" ]; then
  rm -rf "$game_dir/data"
  "$make_standin_data" "$game_dir"
fi
mkdir -p "$game_dir/Option" "$game_dir/ScreenShots" \
  "$game_dir/replay/easy" "$game_dir/replay/normal" "$game_dir/replay/hard" "$game_dir/replay/insane"
# Without volume files both volumes read 0 and a new player hears nothing; a
# player's own files are never written over.
write_if_missing() {  # file, number
  [ -e "$1" ] || printf '%s\r\n' "$2" > "$1"
}
write_if_missing "$game_dir/Option/volumese.dat" "$effects_volume"
write_if_missing "$game_dir/Option/volumemusic.dat" "$music_volume"
