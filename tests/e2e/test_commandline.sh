# `zorbel --version` and `zorbel --help` answer without a display and exit 0; the version
# is debian/changelog's. Any other argument is ignored: without a display the program then
# says it has none, as it would without the argument, and with one Qt's own options do not
# act: the window opens as without them.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

changelog_version=$(sed -n '1s/^zorbel (\([^)-]*\).*/\1/p' "$SOURCE_DIR/debian/changelog")
[[ -n "$changelog_version" ]] || fail "no version in debian/changelog"

for option in --version --help; do
  set +e
  "${no_display[@]}" "$ZORBEL" "$option" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
  status=$?
  set -e
  [[ "$status" == 0 ]] || fail "$option exited $status: $(cat "$E2E_DIR/err")"
  [[ -s "$E2E_DIR/out" && ! -s "$E2E_DIR/err" ]] || fail "$option printed '$(cat "$E2E_DIR/out")', errors '$(cat "$E2E_DIR/err")'"
  pass "$option without a display: exit 0, $(wc -l <"$E2E_DIR/out") lines on standard output"
done

"${no_display[@]}" "$ZORBEL" --version >"$E2E_DIR/out"
[[ "$(head -n1 "$E2E_DIR/out")" == "zorbel $changelog_version" ]] ||
  fail "--version says '$(head -n1 "$E2E_DIR/out")', debian/changelog $changelog_version"
grep -q 'MIT' "$E2E_DIR/out" || fail "--version names no licence"
pass "--version gives debian/changelog's $changelog_version and the licence"

"${no_display[@]}" "$ZORBEL" --help >"$E2E_DIR/out"
grep -q -- '--version' "$E2E_DIR/out" || fail "--help does not name --version"

set +e
"${no_display[@]}" "$ZORBEL" --other >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
set -e
[[ "$status" == 1 && ! -s "$E2E_DIR/out" ]] || fail "--other: exit $status, printed '$(cat "$E2E_DIR/out")'"
grep -q 'no display' "$E2E_DIR/err" || fail "--other without a display: '$(cat "$E2E_DIR/err")'"
pass "another argument is ignored: the program starts as without it"

# Qt's own options: the caption stays "Zorbel" (start_app waits for exactly that) and the
# menu bar is not mirrored, pixel for pixel as without them.
start_xvfb
install_app
menu_bar() {
  local width
  width=$(xwininfo -id "$APP_WINDOW" | sed -n 's/^ *Width: *//p')
  import -window "$APP_WINDOW" -crop "${width}x20+0+0" rgb:"$1"
}
start_app
menu_bar "$E2E_DIR/plain.rgb"
close_app
for options in "-reverse" "-qwindowtitle X"; do
  # shellcheck disable=SC2086 # each option and its value are words of their own
  start_app $options
  [[ "$(xdotool getwindowname "$APP_WINDOW")" == Zorbel ]] || fail "$options: caption '$(xdotool getwindowname "$APP_WINDOW")'"
  menu_bar "$E2E_DIR/options.rgb"
  close_app
  [[ "$APP_EXIT" == 0 ]] || fail "$options: exit code $APP_EXIT"
  cmp -s "$E2E_DIR/plain.rgb" "$E2E_DIR/options.rgb" || fail "$options: the menu bar differs from the one without it"
  pass "zorbel $options opens the window as without it"
done
