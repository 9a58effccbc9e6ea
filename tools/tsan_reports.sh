#!/usr/bin/env bash
# Reads the ThreadSanitizer logs of a test run (TSAN_OPTIONS log_path=<folder>/tsan,
# halt_on_error=0) and fails on every report but one kind: a data race whose
# racing accesses are both Mesa's own, each made from inside a Mesa driver
# (its first frame outside ThreadSanitizer's runtime lies in a *_dri.so).
# Mesa's software OpenGL (llvmpipe) runs threads of its own and is built
# without ThreadSanitizer, which then sees only its pthread calls and reports
# its fences' mutexes and conditions destroyed after its threads signalled
# them. A race with any access of the game's own code, another library's, or
# a report of any other kind, is printed whole and fails.
#   tools/tsan_reports.sh <log folder>
set -u
folder="$1"
shopt -s nullglob
logs=("$folder"/tsan*)
[ ${#logs[@]} -gt 0 ] || { echo "ThreadSanitizer: no reports"; exit 0; }
awk '
  function module(line) {  # the "(module+0x...)" a frame line ends with
    if (match(line, /\(([^()]*)\+0x[0-9a-f]+\) *(\(BuildId: [0-9a-f]+\))? *$/)) {
      m = substr(line, RSTART + 1)
      sub(/\+0x.*/, "", m)
      return m
    }
    return ""
  }
  function end_access() {
    if (in_access) {
      accesses++
      if (own_module ~ /_dri\.so$/) mesa_accesses++
    }
    in_access = 0
  }
  function end_report() {
    end_access()
    if (!in_report) return
    if (kind == "data race" && accesses >= 2 && mesa_accesses == accesses) {
      passed_over++
    } else {
      failing++
      printf "%s", text > "/dev/stderr"
    }
    in_report = 0
  }
  /^WARNING: ThreadSanitizer: / {
    end_report()
    in_report = 1; text = ""; accesses = 0; mesa_accesses = 0; in_access = 0
    kind = $0
    sub(/^WARNING: ThreadSanitizer: /, "", kind)
    sub(/ \(pid=.*$/, "", kind)
  }
  in_report { text = text FILENAME ": " $0 "\n" }
  in_report && /^  (Previous )?(atomic )?([Rr]ead|[Ww]rite|Atomic read|Atomic write) of size / {
    end_access()
    in_access = 1; own_module = ""; looking = 1
    next
  }
  in_access && /^    #[0-9]+ / {
    if (looking) {
      m = module($0)
      if (m !~ /^libtsan\.so/) { own_module = m; looking = 0 }
    }
    next
  }
  in_access && !/^    #/ { end_access() }
  /^SUMMARY: ThreadSanitizer: / { end_report() }
  END {
    end_report()
    printf "ThreadSanitizer: %d reports of Mesa races with itself passed over, %d other reports\n", passed_over, failing
    exit failing > 0
  }
' "${logs[@]}"
