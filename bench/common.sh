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

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
