#!/usr/bin/env bash
# Runs a command pinned to a set of cores while a bounded load of its own
# keeps every one of them busy: busy loops, each pinned to one core, at a
# priority of their own, that end with the command. A test that passes only
# on an idle machine (one that decides by a fixed sleep, say) shows here.
#   tools/run_under_load.sh [--cores LIST] [--per-core N] [--nice N] -- command...
# LIST as taskset takes it (0-7, or 0,2,4-6; default 0-7), N busy loops a
# core (default 1) at nice N (default 19: the loops take what the command
# leaves; 0 makes them compete with it as other work would). The command's
# exit status is this one's.
set -u
cores="0-7"
per_core=1
niceness=19
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --per-core) per_core="$2"; shift 2 ;;
    --nice) niceness="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [--cores LIST] [--per-core N] [--nice N] -- command..." >&2
  exit 2
fi

core_numbers() {  # 0-3,6 -> 0 1 2 3 6
  local part from to
  for part in ${cores//,/ }; do
    if [[ "$part" == *-* ]]; then
      from="${part%-*}"
      to="${part#*-}"
      seq "$from" "$to"
    else
      echo "$part"
    fi
  done
}

loads=()
stop_load() {
  [ ${#loads[@]} -gt 0 ] && kill "${loads[@]}" 2> /dev/null
  wait "${loads[@]}" 2> /dev/null
  loads=()
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for core in $(core_numbers); do
  for _ in $(seq "$per_core"); do
    taskset -c "$core" nice -n "$niceness" bash -c 'while :; do :; done' &
    loads+=($!)
  done
done
echo "load: ${#loads[@]} busy loops on cores $cores at nice $niceness; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
taskset -c "$cores" "$@"
status=$?
echo "load: ended; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
exit "$status"
