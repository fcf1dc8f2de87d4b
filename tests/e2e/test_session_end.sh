# When the session ends (SIGTERM at logout or shutdown) the text is saved as at a close.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app

start_app
type_text "unsaved"
kill -TERM "$APP_PID"
wait_exit || fail "zorbel did not end on SIGTERM"
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
[[ "$(state_value line)" == "unsaved" ]] || fail "stored: $(state_value line)"
[[ -s "$APP_HOME/zorbel.ini" ]] || fail "no placement file"
pass "SIGTERM saves both files and ends with code 0"
