#!/usr/bin/env bash
# Idle CPU of the client's process tree (the client and its web engine helpers) on a desktop with
# openbox and tint2, nothing happening, against a bare Qt window with one web view:
#   shown   — the window on the screen at the right edge, the cursor elsewhere
#   docked  — the window docked at that edge and slid out
#   hidden  — the window hidden by its minimise button
# Percentages are of one core, over SECONDS (default 20) per state.
#
#   bench/idle.sh [SECONDS]
#
# Build first: cmake --build build --target bench
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

seconds=${1:-20}
settle=8  # start-up work of the web engine done, banner loaded
need bench_webengine_window vantorel vantorel-service
command -v xdotool >/dev/null || { echo "needs xdotool (tools/setup.sh)" >&2; exit 2; }

# CPU time (clock ticks) of a process and all its descendants.
tree_ticks() {
  local total=0 pid line rest
  for pid in $(tree_pids "$1"); do
    { line=$(<"/proc/$pid/stat"); } 2>/dev/null || continue  # processes end while we read
    rest=${line##*) }  # the fields after the command name: state, ppid, …
    # shellcheck disable=SC2086
    set -- $rest
    total=$((total + ${12} + ${13}))  # utime + stime
  done
  echo "$total"
}

# measure PID: percent of one core used by the tree over $seconds.
measure() {
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(tree_ticks "$1")
  sleep "$seconds"
  after=$(tree_ticks "$1")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

window_x() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p'; }

start_x 1024x768
start_desktop
start_service
# At the right edge: 1024 − 240 = 784 px = 11760 twips; 30 px from the top.
app_dir "$work/app" 11760 450
xdotool mousemove 100 100

# shellcheck disable=SC2046
"$client" $(client_args "$work/app") >"$work/client.log" 2>&1 &
pid=$!
pids+=("$pid")
for ((i = 0; i < 400; i++)); do
  win=$(main_window "$pid")
  [ -n "$win" ] && break
  sleep 0.05
done
[ -n "$win" ] || { echo "the client showed no window" >&2; exit 1; }
sleep "$settle"
win=$(main_window "$pid")  # a build that re-creates its window has a new one by now
shown=$(measure "$pid")

# The cursor enters the window at the edge (it docks) and leaves (it slides out).
xdotool mousemove 900 300
sleep 0.5
xdotool mousemove 100 100
sleep 1.5
docked_at=$(window_x "$win")
docked=$(measure "$pid")

# Touching the strip brings it back; its minimise button hides it.
xdotool mousemove 1022 300
sleep 1.5
xdotool mousemove $((784 + 188)) $((30 + 14)) click 1
sleep 0.5
xdotool mousemove 100 100
sleep 1
hidden=$(measure "$pid")
viewable=$(xwininfo -id "$win" | sed -n 's/.*Map State: *//p')

"$bin/bench_webengine_window" >/dev/null 2>&1 &
base=$!
pids+=("$base")
sleep "$settle"
baseline=$(measure "$base")

printf '%-34s %8s\n' state "% core"
printf '%-34s %8s\n' "client, shown" "$shown"
printf '%-34s %8s\n' "client, docked (x = $docked_at)" "$docked"
printf '%-34s %8s\n' "client, hidden ($viewable)" "$hidden"
printf '%-34s %8s\n' "bare window with one web view" "$baseline"
echo "(process trees, ${seconds} s each, one core = 100)"
