# Typing a word and pressing Enter fits it; the font dialog opens on Ctrl+O and Escape
# leaves the font as it was. Observed through the text state file written at close.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app

start_app
type_text "Zorbel"
keys Return
# The picture in the README comes from here.
[[ -n "${SCREENSHOT_OUT:-}" ]] && import -window "$APP_WINDOW" "$SCREENSHOT_OUT"
close_app
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
[[ "$(state_value line)" == "Zorbel" ]] || fail "stored lines: $(state_value line)"
fitted=$(state_value height)
[[ -n "$fitted" && "$fitted" != -80 && "$fitted" -lt 0 ]] || fail "the size was not applied: height $fitted"
pass "Enter fitted the word (height $fitted) and inserted no line break"

start_app
keys ctrl+o
wait_window '^フォント$' >/dev/null || fail "Ctrl+O opened no font dialog"
keys Escape
wait_window_gone '^フォント$' || fail "Escape did not close the font dialog"
close_app
[[ "$(state_value height)" == "$fitted" ]] || fail "height became $(state_value height)"
[[ "$(state_value name)" == "ＭＳ Ｐ明朝" ]] || fail "face became $(state_value name)"
pass "Escape in the font dialog keeps the font"
