#!/usr/bin/env bash
# Memory of the client's process tree (the client and its web engine helpers) after the login,
# against a bare Qt window with one web view, SETTLE seconds after the search page (or the bare
# window) came up:
#   resident — every physical page the tree holds counted once (bench/footprint.py; needs root);
#   PSS      — the sum over /proc/PID/smaps_rollup; each shared page is split among all the
#              processes on the machine that map it, so other programs running Qt or its web
#              engine make it smaller;
#   RSS      — the sum; a library counts once per process that maps it.
# Runs alternate the two programs, one at a time, on a desktop with openbox and tint2; the table
# shows medians.
#
#   bench/memory.sh [RUNS] [SETTLE]      RUNS defaults to 3, SETTLE to 10
#
# Build first: cmake --build build --target bench
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

runs=${1:-3}
settle=${2:-10}
need bench_webengine_window vantorel vantorel-service
command -v xdotool >/dev/null || { echo "needs xdotool (tools/setup.sh)" >&2; exit 2; }

# tree_memory PID: "processes resident_kib pss_kib rss_kib" of the process tree.
tree_memory() {
  local pid n=0 pss=0 rss=0 p r resident tree=()
  for pid in $(tree_pids "$1"); do
    read -r p r < <(awk '/^Pss:/ { p = $2 } /^Rss:/ { r = $2 } END { print p + 0, r + 0 }' \
      "/proc/$pid/smaps_rollup" 2>/dev/null || echo "0 0")
    ((p > 0)) || continue  # ended meanwhile, or a kernel thread
    n=$((n + 1)) pss=$((pss + p)) rss=$((rss + r))
    tree+=("$pid")
  done
  resident=$(python3 bench/footprint.py "${tree[@]}" 2>/dev/null || echo 0)
  echo "$n $resident $pss $rss"
}

# stop PID: ends a program started here and waits for its whole tree to go.
stop() {
  local tree
  tree=$(tree_pids "$1")
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  for pid in $tree; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  done
}

start_x 1024x768
start_desktop
start_service

for ((run = 1; run <= runs; run++)); do
  rm -rf "$work/app"
  app_dir "$work/app"
  # shellcheck disable=SC2046
  "$client" $(client_args "$work/app") >"$work/client.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  win=$(wait_main_window "$pid")
  sleep 3  # the web engine's start-up
  login "$win"
  sleep "$settle"
  echo "client $(tree_memory "$pid")" >>"$work/results"
  stop "$pid"

  "$bin/bench_webengine_window" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  wait_main_window "$pid" >/dev/null
  sleep $((settle + 3))
  echo "baseline $(tree_memory "$pid")" >>"$work/results"
  stop "$pid"
  echo "run $run/$runs done" >&2
done

column_of() { awk -v w="$1" -v c="$2" '$1 == w { print $c }' "$work/results" | median; }
printf '%-30s %9s %12s %6s %8s %6s %8s %6s\n' program processes resident_MiB "×view" PSS_MiB \
  "×view" RSS_MiB "×view"
for who in client baseline; do
  name=$([ "$who" = client ] && echo "client, logged in" || echo "bare window with one web view")
  line=$(printf '%-30s %9s' "$name" "$(column_of "$who" 2)")
  for c in 3 4 5; do
    line+=$(awk -v v="$(column_of "$who" "$c")" -v b="$(column_of baseline "$c")" \
      -v width=$((c == 3 ? 12 : 8)) \
      'BEGIN { printf " %" width ".1f %6.3f", v / 1024, (b > 0 ? v / b : 0) }')
  done
  echo "$line"
done
echo "($runs runs, medians; ${settle} s after the page came up; one program at a time;"
echo " load average $(cut -d' ' -f1-3 /proc/loadavg))"
