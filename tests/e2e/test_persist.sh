# Both state files: written at the first close, read back at the next start, kept whole
# when a save fails.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app
ini="$APP_HOME/zorbel.ini"
dfo="$APP_HOME/zorbel.dfo"

start_app
close_app
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
expected=$'[Form]\r\nTop=20\r\nLeft=20\r\nWidth=340\r\nHeight=200\r\nMaxmized=0\r\n\r\n'
[[ "$(cat "$ini"; printf x)" == "${expected}x" ]] || fail "first INI: $(od -c "$ini" | head)"
[[ -z "$(state_value line)" ]] || fail "an empty box stored lines"
pass "first run writes the seven-line INI and a state without lines"

# Text and font come back; only the first line is kept.
"$DFOTOOL" make "$dfo" --face IPAGothic "first line" "second line"
start_app
close_app
[[ "$(state_value line)" == "first line" ]] || fail "lines after a restart: $(state_value line)"
[[ "$(state_value name)" == "IPAGothic" ]] || fail "face after a restart: $(state_value name)"
pass "text and font come back, cut to the first line"

# A window closed maximised reopens maximised, its normal bounds kept.
printf '[Form]\r\nTop=30\r\nLeft=40\r\nWidth=400\r\nHeight=250\r\nMaxmized=1\r\n\r\n' >"$ini"
start_app
xprop -id "$APP_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ \
  || fail "not maximised: $(xprop -id "$APP_WINDOW" _NET_WM_STATE)"
close_app
expected=$'[Form]\r\nTop=30\r\nLeft=40\r\nWidth=400\r\nHeight=250\r\nMaxmized=1\r\n\r\n'
[[ "$(cat "$ini"; printf x)" == "${expected}x" ]] || fail "maximised INI: $(cat "$ini")"
pass "maximised window reopens maximised with its normal bounds saved"

# A save that fails keeps the window open and the old files whole; a later close succeeds.
start_app
type_text "kept"
cp "$ini" "$E2E_DIR/ini.before"
cp "$dfo" "$E2E_DIR/dfo.before"
mv "$ini" "$E2E_DIR/ini.aside"
mkdir "$ini" # the placement file cannot be read or replaced now
"$XCLOSE" "$APP_WINDOW"
for _ in $(seq 100); do [[ $(zorbel_windows) -ge 2 ]] && break; sleep 0.05; done
[[ $(zorbel_windows) -ge 2 ]] || fail "no error box after a failed save"
app_running || fail "zorbel ended although the save failed"
cmp -s "$dfo" "$E2E_DIR/dfo.before" || fail "the text state file changed after a failed save"
keys Return
rmdir "$ini"
mv "$E2E_DIR/ini.aside" "$ini"
cmp -s "$ini" "$E2E_DIR/ini.before" || fail "the placement file changed"
pass "a failed save keeps the window open and both files as they were"

close_app || fail "the second close did not end zorbel"
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
[[ "$(state_value line)" == "keptfirst line" ]] || fail "after the retry: $(state_value line)"
pass "the next close saves both files"

# Every character of the line comes back after a restart: a no-break space, U+2028 and
# U+2029 stay characters of the line, and the file read back is saved unchanged. The line
# goes in through the state file, as xdotool can drop characters it types through a key it
# remaps; typing itself is the failed save's row above.
line=$(printf 'a\xc2\xa0b\xe2\x80\xa8c\xe2\x80\xa9d')
"$DFOTOOL" make "$dfo" "$line"
start_app
keys Return # fitted now, as the next start fits it
close_app
[[ "$(state_value line)" == "$line" ]] || fail "line stored as: $(state_value line | od -c | head -3)"
cp "$dfo" "$E2E_DIR/dfo.kept"
start_app
close_app
[[ "$(state_value line)" == "$line" ]] || fail "after a restart: $(state_value line | od -c | head -3)"
cmp -s "$dfo" "$E2E_DIR/dfo.kept" || fail "the file changed from one run to the next"
pass "a no-break space and the Unicode separators come back as they were"

# A text state file that fails to read at start is kept byte for byte beside the file the
# close saves, which holds what was read before the failure.
"$DFOTOOL" make "$dfo" "first" "second line"
cut_at=$(grep -boa 'second line' "$dfo" | cut -d: -f1)
head -c "$((cut_at + 3))" "$dfo" >"$E2E_DIR/damaged"
cp "$E2E_DIR/damaged" "$dfo"
rm -f "$dfo.unreadable"
start_app # the error box comes first, before the main window shows
error_box=$APP_WINDOW
"$XCLOSE" "$error_box"
APP_WINDOW=""
for _ in $(seq 200); do
  shown=$(xdotool search --onlyvisible --name '^Zorbel$' 2>/dev/null || true)
  if [[ -n "$shown" ]] && ! grep -qx "$error_box" <<<"$shown"; then
    APP_WINDOW=$(head -n1 <<<"$shown")
    break
  fi
  sleep 0.05
done
[[ -n "$APP_WINDOW" ]] || fail "no main window after the error box of a damaged text state file"
[[ ! -e "$dfo.unreadable" ]] || fail "the damaged file was moved before any save"
cmp -s "$dfo" "$E2E_DIR/damaged" || fail "the damaged file changed before the close"
close_app
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
cmp -s "$dfo.unreadable" "$E2E_DIR/damaged" || fail "the kept copy differs from the damaged file: $(od -c "$dfo.unreadable" | tail -3)"
[[ "$(state_value line)" == "first" ]] || fail "after the damaged file: $(dump_state 2>&1; cat "$E2E_DIR/stderr")"
pass "a damaged text state file is kept as zorbel.dfo.unreadable, byte for byte"
