#!/usr/bin/env bash
# run-test.sh PROGRAM [ARGS...]
#
# Runs one test program of the sanitized build (tests/CMakeLists.txt has ctest start every test
# through here) and judges what AddressSanitizer, LeakSanitizer and UBSan report, for the test
# and for every program it starts (the client, the service, the database builder inherit the
# options). A test fails on its own failure and on any report, except a leak whose stack names a
# library of lsan.supp and holds no frame of ours. Reports are read from files rather than from
# stderr: tests kill some of their children and read the output of others.
#
# Only our programs are built with the sanitizers, and all of our code is linked into them, so a
# frame of ours is one in the program itself rather than in a shared library: every frame names
# its module at its end (stack_trace_format), whether or not it has a source line.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

reports=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-sanitizers.XXXXXX")
trap 'rm -rf "$reports"' EXIT
# Leaks do not change the exit status: this script decides which of them count. Options already
# in the environment come last, so they can add to these (not move the reports elsewhere).
frames='stack_trace_format="    #%n %p %F %L %M"'
export ASAN_OPTIONS="log_path=$reports/asan:$frames:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="exitcode=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="log_path=$reports/ubsan:$frames:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

"$@"
status=$?

shopt -s nullglob
files=("$reports"/*)
if ((${#files[@]})); then
  # Prints what counts; a line "COUNTS" at the end if anything does.
  awk '
    FILENAME == ARGV[1] { if (sub(/^leak:/, "")) libraries[$0] = 1; next }
    function endLeak() {
      if (leak != "" && !(named && !mine)) { printf "%s\n", leak; counts = 1 }
      leak = ""
    }
    FNR == 1 { endLeak() }
    /^(Direct|Indirect) leak of / { endLeak(); leak = $0 "\n"; named = 0; mine = 0; next }
    leak != "" && /^ *#[0-9]+ / {
      leak = leak $0 "\n"
      if (match($0, /\([^()]+\+0x[0-9a-f]+\)$/) && substr($0, RSTART, RLENGTH) !~ /\.so[.+]/) mine = 1
      for (library in libraries) if (index($0, library)) named = 1
      next
    }
    /^$/ { endLeak(); next }
    # The frame of a leak report; anything else is a report of another kind and counts whole.
    /^==[0-9]+==ERROR: LeakSanitizer: detected memory leaks$/ || /^=+$/ { next }
    /^SUMMARY: AddressSanitizer: [0-9]+ byte\(s\) leaked in [0-9]+ allocation\(s\)\.$/ { next }
    { endLeak(); print; counts = 1 }
    END { endLeak(); if (counts) print "COUNTS" }
  ' "$here/lsan.supp" "${files[@]}" >"$reports/.judged"
  if [ "$(tail -n 1 "$reports/.judged")" = COUNTS ]; then
    echo "== sanitizer reports that count (lsan.supp names the leaks that do not):" >&2
    sed '$d' "$reports/.judged" >&2
    ((status)) || status=1
  fi
fi
exit "$status"
