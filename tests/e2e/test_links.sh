# Web search, the manual and the About box, driven from the keyboard with a stand-in opener
# that logs what it is asked to open and, as a desktop's opener does, fails alike for
# everything.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_a11y
install_app
install_opener_stub 4

start_app
wait_a11y
# An empty box: the search item is greyed and opens nothing.
keys alt+f g
sleep 0.3
[[ ! -s "$OPENER_LOG" ]] || fail "an empty box opened: $(cat "$OPENER_LOG")"
keys Escape Escape # the first closes the drop-down, the second leaves the menu bar
pass "empty box searches nothing"
close_app

# The line goes in through the state file: xdotool can drop characters it types through a
# key it remaps.
"$DFOTOOL" make "$APP_HOME/zorbel.dfo" "日本 a&b"
start_app
wait_a11y
keys alt+f g
for _ in $(seq 60); do [[ -s "$OPENER_LOG" ]] && break; sleep 0.05; done
expected='https://www.google.co.jp/search?hl=ja&q=%E6%97%A5%E6%9C%AC+a%26b'
[[ "$(cat "$OPENER_LOG")" == "$expected" ]] || fail "search opened '$(cat "$OPENER_LOG")', expected '$expected'"
pass "Alt+F then G opens the search URL of the line"

# No manual beside the program: the open is tried, and the information box names the
# file as missing; the program goes on.
: >"$OPENER_LOG"
keys F1
wait_window '^情報$' >/dev/null || fail "no information box for a missing manual"
[[ "$(cat "$OPENER_LOG")" == "$APP_HOME/取扱説明書.txt" ]] || fail "the opener was asked '$(cat "$OPENER_LOG")'"
box=$(a11y_child_names "alert message" label)
[[ "$box" == '取扱説明書を表示できませんでした。Code=2\r\n指定されたファイルが見つかりません。' ]] ||
  fail "the information box reads '$box'"
keys Return
wait_window_gone '^情報$' || fail "the information box did not close"
app_running || fail "zorbel ended after the manual failed"
pass "F1 without the manual tries the opener, then shows Code=2 and the missing file's reason"

close_app
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"

# With the manual: its absolute path goes to the opener.
cp "$MANUAL_SOURCE" "$APP_HOME/取扱説明書.txt"
: >"$OPENER_LOG"
start_app
keys F1
for _ in $(seq 60); do [[ -s "$OPENER_LOG" ]] && break; sleep 0.05; done
[[ "$(cat "$OPENER_LOG")" == "$APP_HOME/取扱説明書.txt" ]] || fail "manual opened as '$(cat "$OPENER_LOG")'"
pass "F1 opens the manual by its absolute path"

# The About box from the Help menu; Escape closes it.
keys alt+h a
wait_window '^バージョン情報$' >/dev/null || fail "no About box"
keys ctrl+e # the main window's shortcuts do nothing while a modal box is open
keys Escape
wait_window_gone '^バージョン情報$' || fail "Escape did not close the About box"
pass "About box opens from the Help menu and closes with Escape"

close_app
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
[[ "$(state_value line)" == "日本 a&b" ]] || fail "a shortcut reached the main window under the About box"
pass "shortcuts do nothing while the About box is open"
