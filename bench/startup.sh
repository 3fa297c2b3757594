#!/usr/bin/env bash
# Exec → first map of the top-level window: the client against a bare Qt window that links the
# web engine and adds one web view once shown ("webengine"), a bare Qt window without the web
# engine ("bare"), and one that composes through OpenGL from the start and loads its web view
# from a library once shown ("deferred": how far deferring the engine could go). Runs
# are interleaved on one private X server; the table shows medians and how often the top-level
# window was mapped and unmapped within 3 s of its first map (a blink is 2 maps, 1 unmap).
#
#   bench/startup.sh [RUNS] [--wm]      RUNS defaults to 7; --wm adds openbox and tint2
#
# VANTOREL_CLIENT=PATH measures another build of the client; VANTOREL_COMPARE=PATH adds a second
# client build to the same runs (row "compare").
#
# Build first: cmake --build build --target bench
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

runs=7
wm=0
for arg in "$@"; do
  case $arg in
    --wm) wm=1 ;;
    *) runs=$arg ;;
  esac
done
need bench_mapwatch bench_bare_window bench_webengine_window bench_deferred_window vantorel \
  vantorel-service

start_x 1024x768
start_session_bus
((wm)) && start_desktop
start_service
app_dir "$work/app"

names=(bare webengine deferred client)
declare -A commands=(
  [bare]="$bin/bench_bare_window"
  [webengine]="$bin/bench_webengine_window"
  [deferred]="$bin/bench_deferred_window"
  [client]="$client $(client_args "$work/app")"
)
if [ -n "${VANTOREL_COMPARE:-}" ]; then
  names+=(compare)
  commands[compare]="$VANTOREL_COMPARE $(client_args "$work/app")"
fi
# A first run of each warms the file cache; it is not counted.
for name in "${names[@]}"; do
  # shellcheck disable=SC2086
  "$bin/bench_mapwatch" --watch 500 -- ${commands[$name]} >/dev/null 2>&1 || true
done
for ((run = 1; run <= runs; run++)); do
  for name in "${names[@]}"; do
    # shellcheck disable=SC2086
    line=$("$bin/bench_mapwatch" --watch 3000 -- ${commands[$name]} 2>/dev/null || true)
    echo "$name $line" >>"$work/results"
  done
  echo "run $run/$runs done" >&2
done

field() { sed -n "s/.*$1=\\([^ ]*\\).*/\\1/p"; }
base=$(grep '^webengine ' "$work/results" | field first_map_ms | median)
base_cpu=$(grep '^webengine ' "$work/results" | field cpu_ms | median)
printf '%-10s %10s %7s %7s %7s %8s %7s  %s\n' program median_ms min max "×view" cpu_ms "×view" \
  "windows/maps/unmaps (worst run)"
for name in "${names[@]}"; do
  times=$(grep "^$name " "$work/results" | field first_map_ms | grep -v none || true)
  med=$(echo "$times" | median)
  min=$(echo "$times" | sort -n | head -n1)
  max=$(echo "$times" | sort -n | tail -n1)
  cpu=$(grep "^$name " "$work/results" | field cpu_ms | grep -v none | median)
  worst=$(grep "^$name " "$work/results" |
    awk '{ for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
           s = v["windows"] + v["maps"] + v["unmaps"]
           if (s > best) { best = s; w = v["windows"] "/" v["maps"] "/" v["unmaps"] } }
         END { print w }')
  ratio=$(awk -v a="$med" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  cpu_ratio=$(awk -v a="$cpu" -v b="$base_cpu" 'BEGIN { printf "%.2f", a / b }')
  printf '%-10s %10s %7s %7s %7s %8s %7s  %s\n' "$name" "$med" "$min" "$max" "$ratio" "$cpu" \
    "$cpu_ratio" "$worst"
done
echo "($runs runs; medians; ×view: against the bare window with one web view; cpu_ms: processor"
echo " time used by the first map, steadier than the wall clock on a loaded machine)"
