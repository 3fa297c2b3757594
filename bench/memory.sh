#!/usr/bin/env bash
# Memory of the client's process tree (the client and its web engine helpers) after the login,
# against a bare Qt window with one web view: the sums of PSS (each shared page split between the
# processes that map it) and of RSS over /proc/PID/smaps_rollup, SETTLE seconds after the search
# page (or the bare window) came up. Runs alternate the two programs, one at a time, on a desktop
# with openbox and tint2; the table shows medians.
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

# tree_memory PID: "processes pss_kib rss_kib" of the process tree.
tree_memory() {
  local pid n=0 pss=0 rss=0 p r
  for pid in $(tree_pids "$1"); do
    read -r p r < <(awk '/^Pss:/ { p = $2 } /^Rss:/ { r = $2 } END { print p + 0, r + 0 }' \
      "/proc/$pid/smaps_rollup" 2>/dev/null || echo "0 0")
    ((p > 0)) || continue  # ended meanwhile, or a kernel thread
    n=$((n + 1)) pss=$((pss + p)) rss=$((rss + r))
  done
  echo "$n $pss $rss"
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
base_pss=$(column_of baseline 3)
base_rss=$(column_of baseline 4)
printf '%-30s %9s %9s %7s %9s %7s\n' program processes PSS_MiB "×view" RSS_MiB "×view"
for who in client baseline; do
  pss=$(column_of "$who" 3)
  rss=$(column_of "$who" 4)
  name=$([ "$who" = client ] && echo "client, logged in" || echo "bare window with one web view")
  awk -v n="$name" -v k="$(column_of "$who" 2)" -v p="$pss" -v r="$rss" -v bp="$base_pss" \
    -v br="$base_rss" 'BEGIN { printf "%-30s %9s %9.1f %7.3f %9.1f %7.3f\n", n, k, p / 1024,
      p / bp, r / 1024, r / br }'
done
echo "($runs runs, medians; ${settle} s after the page came up; one program at a time)"
