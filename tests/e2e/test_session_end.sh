# When the session ends (SIGTERM at logout or shutdown, SIGHUP when its session hangs up)
# the text is saved as at a close.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app

for signal in TERM HUP; do
  rm -f "$APP_HOME/zorbel.ini" "$APP_HOME/zorbel.dfo"
  start_app
  type_text "unsaved $signal"
  kill -"$signal" "$APP_PID"
  wait_exit || fail "zorbel did not end on SIG$signal"
  [[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT after SIG$signal"
  [[ "$(state_value line)" == "unsaved $signal" ]] || fail "stored after SIG$signal: $(state_value line)"
  [[ -s "$APP_HOME/zorbel.ini" ]] || fail "no placement file after SIG$signal"
  pass "SIG$signal saves both files and ends with code 0"
done

# A state folder that cannot be written (a system-wide install, a home that is not the
# person's): the session's end saves once, writes the reason to standard error and ends,
# with code 1, whatever dialog is open; nobody is asked anything.
rm -f "$APP_HOME/zorbel.ini" "$APP_HOME/zorbel.dfo"
chmod 0755 "$APP_HOME"
mkdir -p "$E2E_DIR/person" # root's: the person cannot make ~/.config in it
run_as_user 65534 person

# Sends the signal and checks that the program ended within 5 seconds after one attempt.
end_by() {
  local started=$SECONDS
  kill -"$1" "$APP_PID"
  wait_exit || fail "zorbel did not end on SIG$1 $2"
  ((SECONDS - started <= 5)) || fail "SIG$1 $2 took $((SECONDS - started)) s"
  [[ "$APP_EXIT" == 1 ]] || fail "exit code $APP_EXIT after SIG$1 $2"
  local reasons
  reasons=$(grep -c '^zorbel: ' "$E2E_DIR/stderr" || true)
  [[ "$reasons" == 1 ]] || fail "$reasons reasons on standard error after SIG$1 $2: $(cat "$E2E_DIR/stderr")"
  grep -q '^zorbel: ".*/person/\.config"\. .*を作成できません$' "$E2E_DIR/stderr" \
    || fail "the reason after SIG$1 $2: $(cat "$E2E_DIR/stderr")"
  [[ ! -e "$E2E_DIR/person/.config" && ! -e "$APP_HOME/zorbel.ini" ]] || fail "something was saved after SIG$1 $2"
}

for signal in TERM HUP; do
  start_app
  type_text "lost $signal"
  end_by "$signal" "in the main window"
  pass "SIG$signal with a folder that cannot be written ends at once with the reason"
done

# Open modal dialogs: the About box, the font dialog.
start_app
keys alt+h a
wait_window 'バージョン情報' >/dev/null || fail "no About box"
end_by TERM "with the About box open"
start_app
keys ctrl+o
for _ in $(seq 100); do [[ $(xdotool search --onlyvisible --name . 2>/dev/null | wc -l) -ge 2 ]] && break; sleep 0.05; done
[[ $(xdotool search --onlyvisible --name . 2>/dev/null | wc -l) -ge 2 ]] || fail "no font dialog"
end_by TERM "with the font dialog open"
pass "SIGTERM ends the program with a modal dialog open"

# The person's close keeps its box and the window; then the session ends over that box.
start_app
"$XCLOSE" "$APP_WINDOW"
for _ in $(seq 100); do [[ $(zorbel_windows) -ge 2 ]] && break; sleep 0.05; done
[[ $(zorbel_windows) -ge 2 ]] || fail "no error box after the person's failed close"
sleep 0.3
app_running || fail "zorbel ended although the person's save failed"
grep -q '^zorbel: ' "$E2E_DIR/stderr" && fail "the person's close wrote to standard error"
end_by HUP "with the person's error box open"
pass "the person's failed close shows the box and keeps the window; SIGHUP over it ends the program"
