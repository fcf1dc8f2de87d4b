# On a bare X server, with no window manager to hand the keyboard over and the pointer away
# from the window, the keyboard reaches the window at start and again after each modal
# window that the keyboard closed. Observed through the text state file written at close.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app

start_app_unfocused() {
  "$APP_HOME/zorbel" 2>"$E2E_DIR/stderr" &
  APP_PID=$!
  APP_WINDOW=$(wait_window '^Zorbel$') || fail "no window titled Zorbel"
  sleep 0.3
}

xdotool mousemove 1200 1000 # nowhere near the window
start_app_unfocused
type_text "a"
keys ctrl+o
wait_window '^フォント$' >/dev/null || fail "Ctrl+O opened no font dialog"
keys Escape
wait_window_gone '^フォント$' || fail "Escape did not close the font dialog"
type_text "b"
keys alt+h a
wait_window '^バージョン情報$' >/dev/null || fail "Alt+H, A opened no About box"
keys Escape
wait_window_gone '^バージョン情報$' || fail "Escape did not close the About box"
type_text "c"
close_app
[[ "$(state_value line)" == "abc" ]] || fail "stored line '$(state_value line)', expected 'abc'"
pass "the keyboard reached the window at start and after the font dialog and the About box"
