# The program starts from a folder of its own, shows its window and ends with code 0 when
# the window manager closes it.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app

start_app
pass "window titled Zorbel shown"
close_app || fail "zorbel did not end after WM_DELETE_WINDOW"
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
pass "closed with exit code 0"
