# Shared by the end-to-end tests: each test starts its own Xvfb, runs the built program from
# a temporary folder as a person would, and ends everything it started.
set -euo pipefail

: "${ZORBEL:?path of the built zorbel}"
: "${XCLOSE:?path of the built xclose}"

E2E_DIR=$(mktemp -d)
XVFB_PID=""
WESTON_PID=""
DBUS_PID=""
APP_PID=""
APP_WINDOW=""
APP_AS=() # a command that the program is started through, such as one that drops privileges

cleanup() {
  [[ -n "$APP_PID" ]] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  # The accessibility bus that the program started on it ends with the session bus.
  [[ -n "$DBUS_PID" ]] && kill "$DBUS_PID" 2>/dev/null
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  # The shell and keyboard clients that weston started end with it.
  [[ -n "$WESTON_PID" ]] && kill "$WESTON_PID" 2>/dev/null && wait "$WESTON_PID" 2>/dev/null
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

start_xvfb() {
  local fd_file="$E2E_DIR/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$fd_file" ]] && break
    sleep 0.05
  done
  [[ -s "$fd_file" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fd_file")"
}

# A headless Wayland compositor (weston, drawing with pixman) on a socket of the test's
# own, in a runtime folder of the test's own; WAYLAND_DISPLAY names it. No X display.
start_weston() {
  export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  export WAYLAND_DISPLAY=zorbel-e2e
  weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$E2E_DIR/weston.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 200); do
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && break
    kill -0 "$WESTON_PID" 2>/dev/null || fail "weston ended: $(cat "$E2E_DIR/weston.log")"
    sleep 0.05
  done
  [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] || fail "weston did not start"
  unset DISPLAY
}

# Copies the program into a folder of its own, where it keeps its state files.
install_app() {
  APP_HOME="$E2E_DIR/app"
  mkdir -p "$APP_HOME"
  cp "$ZORBEL" "$APP_HOME/zorbel"
}

# Starts the program, with the arguments given, and waits for its main window; the window
# gets the keyboard focus.
start_app() {
  APP_EXIT=""
  "${APP_AS[@]}" "$APP_HOME/zorbel" "$@" 2>"$E2E_DIR/stderr" &
  APP_PID=$!
  APP_WINDOW=""
  for _ in $(seq 200); do
    APP_WINDOW=$(xdotool search --onlyvisible --name '^Zorbel$' 2>/dev/null | head -n1 || true)
    [[ -n "$APP_WINDOW" ]] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "zorbel ended before its window showed: $(cat "$E2E_DIR/stderr")"
    sleep 0.05
  done
  [[ -n "$APP_WINDOW" ]] || fail "no window titled Zorbel"
  xdotool windowfocus --sync "$APP_WINDOW"
  sleep 0.2
}

# Closes the window as a window manager does and waits for the process to end.
close_app() {
  "$XCLOSE" "$APP_WINDOW"
  wait_exit
}

# Waits up to 10 seconds for the program to end; APP_EXIT holds its exit code.
wait_exit() {
  for _ in $(seq 200); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$APP_PID" 2>/dev/null && return 1
  set +e
  wait "$APP_PID"
  APP_EXIT=$?
  set -e
  APP_PID=""
}

# True while the program runs.
app_running() { [[ -n "$APP_PID" ]] && kill -0 "$APP_PID" 2>/dev/null; }

# Waits for a window whose title matches, printing its id.
wait_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

keys() { xdotool key --delay 40 "$@"; sleep 0.2; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }

screenshot() { import -window root "$1"; }

# A stand-in for xdg-open, first on PATH, that logs each argument list it gets on one line
# and fails for a file that does not exist: with 2 as xdg-open does, or with the status
# given, as 4 for a desktop's own opener (gio, kde-open, exo-open), which reports every
# failure alike.
install_opener_stub() {
  local missing_status=${1:-2}
  OPENER_LOG="$E2E_DIR/opener.log"
  mkdir -p "$E2E_DIR/bin"
  cat >"$E2E_DIR/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$*" >>"$OPENER_LOG"
case "\$1" in
  /*) [ -e "\$1" ] || exit $missing_status ;;
esac
exit 0
STUB
  chmod +x "$E2E_DIR/bin/xdg-open"
  export PATH="$E2E_DIR/bin:$PATH"
  : >"$OPENER_LOG"
}

# Waits until no window with this title is shown.
wait_window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

# The number of shown top-level windows titled exactly Zorbel (the main window, error boxes).
zorbel_windows() { xdotool search --onlyvisible --name '^Zorbel$' 2>/dev/null | wc -l; }

# The text state file as lines of key=value.
dump_state() { "$DFOTOOL" dump "$APP_HOME/zorbel.dfo"; }
state_value() { dump_state | sed -n "s/^$1=//p"; }

# A session bus of the test's own, on which the program starts the desktop's accessibility
# bus (AT-SPI), always on here. Through it a11ydump reads what the program shows, as
# assistive tools do.
start_a11y() {
  : "${A11YDUMP:?path of the built a11ydump}"
  dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$E2E_DIR/bus.address" 4>"$E2E_DIR/bus.pid" 2>/dev/null || fail "no session bus"
  DBUS_PID=$(cat "$E2E_DIR/bus.pid")
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_DIR/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The program's objects as assistive tools see them: a line each, "role<TAB>name",
# indented by depth. Fails until the program has joined the accessibility bus.
a11y_tree() { "$A11YDUMP" Zorbel 2>/dev/null; }

wait_a11y() {
  for _ in $(seq 100); do
    a11y_tree >/dev/null && return 0
    sleep 0.05
  done
  fail "zorbel did not join the accessibility bus"
}

# The names of the objects of role $2 right under the first object of role $1, a line each.
a11y_child_names() {
  local tree
  tree=$(a11y_tree) || fail "zorbel is not on the accessibility bus"
  awk -F'\t' -v parent="$1" -v child="$2" '
    { match($0, /^ */); depth = RLENGTH; role = substr($1, depth + 1) }
    inside && depth <= top { exit }
    inside && depth == top + 2 && role == child { print substr($0, index($0, "\t") + 1) }
    !inside && role == parent { inside = 1; top = depth }' <<<"$tree"
}

# The texts of the status bar's panels, a line each.
status_panels() { a11y_child_names "status bar" label; }

# Waits up to 2 seconds for the first panel, the hint, to read $1.
expect_hint() {
  local hint=""
  for _ in $(seq 40); do
    hint=$(status_panels | sed -n 1p)
    [[ "$hint" == "$1" ]] && return 0
    sleep 0.05
  done
  fail "${2:-hint}: the first panel reads '$hint', expected '$1'"
}

# Starts the program as user $1 (a uid, with the same gid) from now on, with the home
# $E2E_DIR/$2 and, when given, XDG_CONFIG_HOME=$3. Root writes anywhere, so a folder that
# cannot be written is one for an unprivileged user. The test's folder becomes reachable
# by that user, and the sanitizer build's leak suppressions readable.
run_as_user() {
  chmod 0711 "$E2E_DIR"
  if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) && "${BASH_REMATCH[1]}" != "$E2E_DIR/lsan.supp" ]]; then
    install -m 0644 "${BASH_REMATCH[1]}" "$E2E_DIR/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$E2E_DIR/lsan.supp}
  fi
  APP_AS=(env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME HOME="$E2E_DIR/$2")
  [[ -n "${3:-}" ]] && APP_AS+=(XDG_CONFIG_HOME="$3")
  APP_AS+=(setpriv --reuid="$1" --regid="$1" --clear-groups)
}

# A home of the test's own for user $2, readable by that user alone.
make_home() {
  mkdir -p "$E2E_DIR/$1"
  chown "$2:$2" "$E2E_DIR/$1"
  chmod 0700 "$E2E_DIR/$1"
}
