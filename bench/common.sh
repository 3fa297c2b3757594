# shellcheck shell=bash
# Shared by the bench scripts: a private X server (and, when asked, openbox and tint2), the
# substitute service, and clean-up of all of it on exit. Sourced, not run.

bin=build/bin
# Another build of the client to compare, e.g. VANTOREL_CLIENT=/tmp/old/vantorel.
# shellcheck disable=SC2034 # used by the scripts that source this one
client=${VANTOREL_CLIENT:-$bin/vantorel}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

need() {
  for f in "$@"; do
    [ -x "$bin/$f" ] || { echo "missing $bin/$f: cmake --build build --target bench" >&2; exit 2; }
  done
}

# Waits up to $2 seconds for a file to hold a line matching $3.
wait_for_line() {
  local file=$1 seconds=$2 pattern=$3
  for ((i = 0; i < seconds * 20; i++)); do
    grep -qE "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "timed out waiting for '$pattern' in $file" >&2
  return 1
}

# start_x WIDTHxHEIGHT: an X server on a free display number; sets DISPLAY.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  wait_for_line "$work/display" 20 '^[0-9]+$'
  DISPLAY=:$(head -n1 "$work/display")
  export DISPLAY
}

# start_session_bus: a D-Bus session bus, as every desktop has; sets DBUS_SESSION_BUS_ADDRESS.
# Without one, a program that asks the bus (Qt's tray icon does) makes libdbus try to start one
# by a helper process, milliseconds that no user with a desktop spends.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" \
    >"$work/dbus.log" 2>&1 &
  pids+=($!)
  wait_for_line "$work/bus" 20 '^unix:'
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# start_desktop: openbox and tint2 (a task list and a tray) on the X server.
start_desktop() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  cat >"$work/tint2rc" <<'EOF'
panel_items = TS
panel_size = 100% 30
panel_position = bottom center horizontal
panel_layer = top
strut_policy = follow_size
systray_icon_size = 22
EOF
  tint2 -c "$work/tint2rc" >"$work/tint2.log" 2>&1 &
  pids+=($!)
  for ((i = 0; i < 400; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      xdotool search --class tint2 >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "openbox or tint2 did not come up" >&2
  return 1
}

# start_service: the substitute service on free ports; sets LOGIN_PORT and WEB_PORT.
start_service() {
  "$bin/vantorel-service" --login-port 0 --web-port 0 </dev/null >"$work/service.out" \
    2>"$work/service.log" &
  pids+=($!)
  wait_for_line "$work/service.out" 20 '^READY '
  LOGIN_PORT=$(sed -n 's/^READY login=\([0-9]*\) web=\([0-9]*\).*/\1/p' "$work/service.out")
  WEB_PORT=$(sed -n 's/^READY login=\([0-9]*\) web=\([0-9]*\).*/\2/p' "$work/service.out")
}

# app_dir DIR [LEFT TOP]: an application folder with the shipped database, and a saved position in
# twips when given.
app_dir() {
  mkdir -p "$1"
  cp "$bin/QsDate.db" "$1/"
  if [ $# -ge 3 ]; then
    printf '[WindowMove]\r\nMainTop=%s\r\nMainLeft=%s\r\n' "$3" "$2" >"$1/config.ini"
  fi
}

client_args() {
  echo --app-dir "$1" --login-server "127.0.0.1:$LOGIN_PORT" --web-base "http://127.0.0.1:$WEB_PORT"
}

# main_window PID: the 240 px wide window of a process, if it shows one.
main_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
    if [[ $(xwininfo -id "$w" 2>/dev/null) == *"Width: 240"* ]]; then
      echo "$w"
      return 0
    fi
  done
  return 0
}

# wait_main_window PID: waits up to 20 s for the process's main window and prints it.
wait_main_window() {
  local w
  for ((i = 0; i < 400; i++)); do
    w=$(main_window "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  echo "the client showed no window" >&2
  return 1
}

# login WINDOW: logs in as demo through X input (the login page's boxes) and waits for the
# service's answer.
login() {
  xdotool mousemove --window "$1" 100 234 click 1 sleep 0.2 type --delay 30 demo
  xdotool mousemove --window "$1" 100 294 click 1 sleep 0.2 type --delay 30 demo123
  xdotool key Return
  wait_for_line "$work/service.log" 20 ' -> LoginOk'
}

# tree_pids ROOT: the process and all its descendants.
tree_pids() {
  local root=$1 f line rest pid
  local -A parent=()
  for f in /proc/[0-9]*/stat; do
    { line=$(<"$f"); } 2>/dev/null || continue  # processes end while we read
    pid=${f#/proc/}
    pid=${pid%/stat}
    rest=${line##*) }  # the fields after the command name: state, ppid, …
    # shellcheck disable=SC2086
    set -- $rest
    parent[$pid]=$2
  done
  local -A inside=([$root]=1)
  local changed=1
  while ((changed)); do
    changed=0
    for pid in "${!parent[@]}"; do
      if [ -z "${inside[$pid]:-}" ] && [ -n "${inside[${parent[$pid]}]:-}" ]; then
        inside[$pid]=1
        changed=1
      fi
    done
  done
  echo "${!inside[@]}"
}

# percentile P: the P-th percentile (nearest rank) of the numbers on standard input.
percentile() {
  sort -n | awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
    r = int(p / 100 * NR); if (r < p / 100 * NR) r++; if (r < 1) r = 1; print v[r] }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
