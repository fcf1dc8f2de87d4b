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
