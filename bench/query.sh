#!/usr/bin/env bash
# Enter → filled result page, RUNS times: the client logged in against the service on a desktop
# with openbox and tint2; bench_querywatch goes back to the search page, types CODE, picks the row
# and presses Enter, all through X input. "loading": the client's views show the loading page (its
# VANTOREL_TRACE line), the 100 ms answer poll having started just before; "shown": they show the
# result page; "painted": the X server's first repaint of the window after that. All from just
# before the Enter key goes to the X server.
#
#   bench/query.sh [RUNS] [CODE]      RUNS defaults to 100, CODE to sh600519
#
# Build first: cmake --build build --target bench
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

runs=${1:-100}
code=${2:-sh600519}
need bench_querywatch vantorel vantorel-service
command -v xdotool >/dev/null || { echo "needs xdotool (tools/setup.sh)" >&2; exit 2; }

start_x 1024x768
start_desktop
start_service
app_dir "$work/app"
# shellcheck disable=SC2046
VANTOREL_TRACE=1 "$client" $(client_args "$work/app") >"$work/client.log" 2>&1 &
pids+=($!)
win=$(wait_main_window "${pids[-1]}")
sleep 3  # the web engine's start-up
login "$win"
sleep 3  # the search page and its banner

"$bin/bench_querywatch" --window "$win" --trace "$work/client.log" --runs "$runs" \
  --code "$code" >"$work/runs"

field() { sed -n "s/.*$1=\\([^ ]*\\).*/\\1/p" "$work/runs" | grep -v none || true; }
printf '%-8s %6s %9s %9s %9s %9s  %s\n' "" runs p50_ms p90_ms p99_ms max_ms "over 105 ms"
for what in loading shown painted; do
  values=$(field "${what}_ms")
  n=$(echo "$values" | grep -c . || true)
  over=$(echo "$values" | awk '$1 > 105' | grep -c . || true)
  printf '%-8s %6s %9.1f %9.1f %9.1f %9.1f  %s\n' "$what" "$n" \
    "$(echo "$values" | percentile 50)" "$(echo "$values" | percentile 90)" \
    "$(echo "$values" | percentile 99)" "$(echo "$values" | percentile 100)" "$over"
done
missing=$(grep -c none "$work/runs" || true)
echo "($runs runs of $code; percentiles by nearest rank; $missing runs without a figure)"
# What the result pages showed, as the trace lines name it (the first query is a warm-up).
sed -n 's/^vantorel-trace: result-page [0-9]* *//p' "$work/client.log" | sort | uniq -c |
  awk '{ printf "result pages: %d × %s\n", $1, $2 == "" ? "(no name)" : $2 }'
echo "(load average $(cut -d' ' -f1-3 /proc/loadavg))"
