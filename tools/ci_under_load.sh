#!/usr/bin/env bash
# CI as it runs, on a busy machine: a fresh clone of this repository's HEAD
# (or of a commit given) in a scratch folder, where `CI=true bash .ci/run`
# runs under tools/run_under_load.sh (pinned to 8 cores, each kept busy by a
# loop of its own). Then it prints the time of each step and the ten slowest
# tests of each test step, from the run's log, which it keeps.
#   tools/ci_under_load.sh [--cores LIST] [--per-core N] [--nice N] [--keep FOLDER] [commit]
# The load options are run_under_load.sh's (default: cores 0-7, one loop a
# core at nice 19). The clone and its log stay in FOLDER (default a new
# folder under TMPDIR, said at the start).
set -u
top="$(cd "$(dirname "$0")/.." && pwd)"
load_options=()
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cores | --per-core | --nice) load_options+=("$1" "$2"); shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) break ;;
  esac
done
commit="${1:-HEAD}"
[ -n "$keep" ] || keep="$(mktemp -d "${TMPDIR:-/tmp}/ci_under_load.XXXXXX")"
mkdir -p "$keep"
clone="$keep/clone"
log="$keep/ci.log"
rm -rf "$clone"
git clone --quiet --no-local "$top" "$clone" && git -C "$clone" checkout --quiet --detach "$(git -C "$top" rev-parse "$commit")" || {
  echo "cannot clone $top at $commit into $clone" >&2
  exit 2
}
echo "CI of $(git -C "$clone" log -1 --format='%h %s' | cut -c1-100) in $clone; the log in $log"
start="$SECONDS"
(cd "$clone" && CI=true "$top/tools/run_under_load.sh" "${load_options[@]}" -- bash .ci/run) > "$log" 2>&1
status=$?
echo "CI ended with status $status after $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
grep -E '^== step .*: [0-9]+ s' "$log"
grep -E '^load: ' "$log"
# The ten slowest tests of each CTest run, with the step they ran in.
awk '
  /^== step / && !/: [0-9]+ s/ { step = substr($0, 9) }
  / Test +#[0-9]+: / && / sec$/ {
    name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
    n = split($0, w, " "); printf "%s\t%s\t%s\n", w[n - 1], step, name
  }
' "$log" | sort -t "$(printf '\t')" -k2,2 -k1,1rn |
  awk -F '\t' '{ if ($2 != last) { shown = 0; last = $2; print "ten slowest tests of step " $2 ":" }
    if (shown++ < 10) print "  " $1 " s  " $3 }'
exit "$status"
