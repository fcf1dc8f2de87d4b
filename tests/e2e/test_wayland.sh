# Native Wayland: the program starts and fits under a Wayland compositor, and a close keeps
# the stored position, which a Wayland client cannot know.
source "$(dirname "$0")/lib.sh"
install_app
ini="$APP_HOME/zorbel.ini"
placed=$'[Form]\r\nTop=123\r\nLeft=77\r\nWidth=400\r\nHeight=250\r\nMaxmized=0\r\n\r\n'
seed() {
  printf '%s' "$placed" >"$ini"
  "$DFOTOOL" make "$APP_HOME/zorbel.dfo" "Wayland"
}

# Starts the program, waits until it shows itself on the accessibility bus, notes the size
# in its status bar, then ends it with SIGTERM: a close that saves, as no input reaches a
# headless compositor.
run_and_end() {
  "$APP_HOME/zorbel" >"$E2E_DIR/stderr" 2>&1 &
  APP_PID=$!
  wait_a11y
  SIZE_PANEL=$(status_panels | sed -n 2p)
  kill -TERM "$APP_PID"
  wait_exit || fail "zorbel did not end under $1"
  [[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT under $1: $(cat "$E2E_DIR/stderr")"
}

# The size fitted on an X server, where it was checked before: the same box under Wayland
# gets the same size.
start_a11y
start_xvfb
seed
run_and_end X11
x11_height=$(state_value height)
x11_panel=$SIZE_PANEL
[[ "$x11_panel" =~ ^Size:[0-9]+$ && "$x11_height" != -80 ]] || fail "nothing fitted under X11: '$x11_panel'"
kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
XVFB_PID=""

start_weston
export QT_QPA_PLATFORM=wayland
seed
run_and_end Wayland
grep -qi 'could not\|failed to' "$E2E_DIR/stderr" && fail "Qt's Wayland platform complained: $(cat "$E2E_DIR/stderr")"
[[ "$SIZE_PANEL" == "$x11_panel" && "$(state_value height)" == "$x11_height" ]] \
  || fail "fitted under Wayland to '$SIZE_PANEL' (height $(state_value height)), under X11 to '$x11_panel' ($x11_height)"
pass "under Wayland the program starts and fits the line as under X11"

[[ "$(cat "$ini"; printf x)" == "${placed}x" ]] || fail "INI after Wayland: $(cat "$ini")"
pass "a close under Wayland keeps the stored Left and Top"
