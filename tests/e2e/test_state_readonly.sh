# A program folder that its user cannot write, as after a system-wide install: each person
# keeps the state in their own folder, seeded from the program's folder until they have one.
# Root writes anywhere, so the program runs as unprivileged users with homes of the test's own.
source "$(dirname "$0")/lib.sh"
start_xvfb
install_app
chmod 0755 "$APP_HOME"
make_home home_a 65534
make_home home_b 65533

ini_of() { cat "$1"; printf x; }
seed_ini=$'[Form]\r\nTop=30\r\nLeft=40\r\nWidth=400\r\nHeight=250\r\nMaxmized=0\r\n\r\n'
printf '%s' "$seed_ini" >"$APP_HOME/zorbel.ini"
"$DFOTOOL" make "$APP_HOME/zorbel.dfo" --face IPAGothic "seed line"
chmod 0644 "$APP_HOME/zorbel.ini" "$APP_HOME/zorbel.dfo"
cp -p "$APP_HOME/zorbel.ini" "$APP_HOME/zorbel.dfo" "$E2E_DIR/"
own_a="$E2E_DIR/home_a/.config/zorbel"

# First run: the seed is read, and the close saves into the person's folder.
run_as_user 65534 home_a
start_app
close_app || fail "zorbel did not end at the close"
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT: $(cat "$E2E_DIR/stderr")"
[[ -s "$own_a/zorbel.ini" && -s "$own_a/zorbel.dfo" ]] || fail "no state in ~/.config/zorbel: $(ls -la "$own_a" 2>&1)"
[[ "$(stat -c %u "$own_a/zorbel.dfo")" == 65534 ]] || fail "the state file is not the person's"
[[ "$(stat -c %a "$own_a")" == 700 ]] || fail "the person's folder is open to others: $(stat -c %a "$own_a")"
[[ "$(ini_of "$own_a/zorbel.ini")" == "${seed_ini}x" ]] || fail "seeded INI: $(cat "$own_a/zorbel.ini")"
[[ "$("$DFOTOOL" dump "$own_a/zorbel.dfo" | sed -n 's/^line=//p')" == "seed line" ]] || fail "the seed's text was not read"
cmp -s "$APP_HOME/zorbel.ini" "$E2E_DIR/zorbel.ini" && cmp -s "$APP_HOME/zorbel.dfo" "$E2E_DIR/zorbel.dfo" \
  || fail "the program's folder changed"
[[ $(ls "$APP_HOME" | wc -l) == 3 ]] || fail "files left in the program's folder: $(ls "$APP_HOME")"
pass "a read-only program folder seeds the person's state, saved in ~/.config/zorbel"

# The person's own files win over the seed from now on: text, font and bounds come back.
rm "$APP_HOME/zorbel.ini" "$APP_HOME/zorbel.dfo"
mine_ini=$'[Form]\r\nTop=60\r\nLeft=50\r\nWidth=420\r\nHeight=260\r\nMaxmized=0\r\n\r\n'
printf '%s' "$mine_ini" >"$own_a/zorbel.ini"
start_app
keys ctrl+e
type_text "mine"
close_app || fail "zorbel did not end at the second close"
start_app
close_app || fail "zorbel did not end at the third close"
dump=$("$DFOTOOL" dump "$own_a/zorbel.dfo")
[[ "$(sed -n 's/^line=//p' <<<"$dump")" == "mine" ]] || fail "text after a restart: $dump"
[[ "$(sed -n 's/^name=//p' <<<"$dump")" == "IPAGothic" ]] || fail "face after a restart: $dump"
[[ "$(ini_of "$own_a/zorbel.ini")" == "${mine_ini}x" ]] || fail "bounds after a restart: $(cat "$own_a/zorbel.ini")"
pass "text, font and window bounds come back from the person's folder"

# Another person sees none of it; XDG_CONFIG_HOME names their folder.
cp "$own_a/zorbel.ini" "$E2E_DIR/a.ini"
cp "$own_a/zorbel.dfo" "$E2E_DIR/a.dfo"
run_as_user 65533 home_b "$E2E_DIR/home_b/conf"
start_app
close_app || fail "zorbel did not end for the second person"
own_b="$E2E_DIR/home_b/conf/zorbel"
[[ -z "$("$DFOTOOL" dump "$own_b/zorbel.dfo" | sed -n 's/^line=//p')" ]] || fail "the second person got text"
[[ "$(ini_of "$own_b/zorbel.ini")" == $'[Form]\r\nTop=20\r\nLeft=20\r\nWidth=340\r\nHeight=200\r\nMaxmized=0\r\n\r\nx' ]] \
  || fail "the second person's INI: $(cat "$own_b/zorbel.ini")"
[[ ! -e "$E2E_DIR/home_b/.config" ]] || fail "~/.config used although XDG_CONFIG_HOME is set"
cmp -s "$own_a/zorbel.dfo" "$E2E_DIR/a.dfo" && cmp -s "$own_a/zorbel.ini" "$E2E_DIR/a.ini" \
  || fail "the first person's state changed"
pass "a second person starts from nothing and keeps their own state in \$XDG_CONFIG_HOME/zorbel"
