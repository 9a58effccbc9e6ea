#!/usr/bin/env bash
# Installs what the game needs, builds a release build, prepares a game folder
# and starts the game in it.
#   ./play.sh               plays in ./game (made with the stand-in data)
#   ./play.sh /path/to/dir  plays in your own game folder (its data/ is kept)
set -eu
top="$(cd "$(dirname "$0")" && pwd)"
game_dir="${1:-$top/game}"

"$top/tools/install_deps.sh" --desktop
cmake -S "$top" -B "$top/build-release" -DCMAKE_BUILD_TYPE=Release -DZORVATH_TESTS=OFF -DZORVATH_BENCH=OFF
cmake --build "$top/build-release" -j"$(nproc)"

mkdir -p "$game_dir"
game_dir="$(cd "$game_dir" && pwd)"
"$top/tools/prepare_game_folder.sh" "$game_dir" "$top/build-release/make_standin_data"

cd "$game_dir"
exec "$top/build-release/zorvath"
