# A placement file from a larger or a second screen: the window opens where a person can
# reach it on the one 1280 x 1024 screen, no larger than it, and the next close saves the
# bounds it really had. A placement within reach opens as read.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app

# Left Top Width Height of the window as the X server has it.
window_bounds() {
  eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
  echo "$X $Y $WIDTH $HEIGHT"
}
ini_value() { sed -n "s/^$1=\([-0-9]*\)\r\$/\1/p" "$APP_HOME/zorbel.ini"; }

placed() {
  printf '[Form]\r\nLeft=%s\r\nTop=%s\r\nWidth=%s\r\nHeight=%s\r\nMaxmized=0\r\n' "$@" >"$APP_HOME/zorbel.ini"
  start_app
  read -r x y w h < <(window_bounds)
  close_app || fail "zorbel did not end at the close"
  [[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT: $(cat "$E2E_DIR/stderr")"
  saved="$(ini_value Left) $(ini_value Top) $(ini_value Width) $(ini_value Height)"
  [[ "$saved" == "$x $y $w $h" ]] || fail "saved '$saved', the window was at '$x $y $w $h'"
}

placed 100 200 400 300
[[ "$x $y $w $h" == "100 200 400 300" ]] || fail "a reachable placement moved to $x $y $w $h"
pass "a placement within reach opens as read"

for far in "5000 4000" "-3000 -2000"; do
  placed $far 340 200
  ((x >= 0 && x + w <= 1280 && y >= 24 && y + h <= 1024)) || fail "Left/Top $far opened at $x $y $w $h"
  [[ "$w $h" == "340 200" ]] || fail "Left/Top $far changed the size to $w x $h"
  pass "Left/Top $far opens on the screen at $x,$y, and that is saved"
done

placed 20 60 9000 7000
((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024)) || fail "9000 x 7000 opened at $x $y $w $h"
pass "a window larger than the screen shrinks to ${w}x$h at $x,$y, and that is saved"
