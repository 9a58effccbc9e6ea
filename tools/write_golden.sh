#!/usr/bin/env bash
# Writes the golden hashes of recorded runs anew: a deliberate change of
# behaviour, committed with the files it writes and said in its commit.
# Nothing else writes them: CTest's replay tests only compare.
#   tools/write_golden.sh <build folder> <name>...
# Each name is a recorded run of tests/replay_scripts/<stage>.cmake (the test
# replay_<name>). Its CTest command is run over the whole run, however many
# frames the test checks, with --write-golden in place of --golden; the
# runner says how many play frames it wrote to which file.
set -eu
if [ $# -lt 2 ]; then
  echo "usage: $0 <build folder> <name>..." >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
shift
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

# The stand-in game folder the replay tests play in.
(cd "$build" && ctest -R '^replay_check_game_folder$' > /dev/null) ||
  { echo "cannot make the replay tests' game folder in $build" >&2; exit 1; }

status=0
for name in "$@"; do
  command_line="$(cd "$build" && ctest -N -V -R "^replay_${name}\$" | sed -n 's/^[0-9]*: Test command: //p' |
    grep -- '"--golden"' || true)"
  if [ -z "$command_line" ]; then
    echo "$name: no replay test replay_$name with golden hashes in $build" >&2
    status=1
    continue
  fi
  eval "words=($command_line)"
  args=()
  skip_next=0
  for word in "${words[@]}"; do
    if [ "$skip_next" = 1 ]; then skip_next=0; continue; fi
    case "$word" in
      --frames) skip_next=1 ;;  # the golden file holds the whole run
      --golden) args+=(--write-golden) ;;
      *) args+=("$word") ;;
    esac
  done
  echo "$name: recording the whole run (a long run takes minutes)"
  (cd "$build" && "${args[@]}") || { echo "$name: the golden hashes were not written" >&2; status=1; }
done
exit "$status"
