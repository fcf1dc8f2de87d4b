# The portable folder: `cmake --install` of a tree configured with ZORBEL_PORTABLE=ON into a
# folder whose name needs quoting lays out the program, the manual, the icons and a desktop
# entry that starts this very program; the program runs from there and F1 opens the manual
# beside it. The built program is put where that tree would build it, so nothing compiles.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

tree="$E2E_DIR/tree"
cmake -S "$SOURCE_DIR" -B "$tree" -G Ninja -DZORBEL_PORTABLE=ON -DZORBEL_TESTS=OFF \
  -DZORBEL_BENCH=OFF >"$E2E_DIR/configure.log" 2>&1 ||
  { cat "$E2E_DIR/configure.log" >&2; fail "the portable tree did not configure"; }
mkdir -p "$tree/app"
cp "$ZORBEL" "$tree/app/zorbel"
APP_HOME="$E2E_DIR/my \$apps/Zorbel"
cmake --install "$tree" --prefix "$APP_HOME" >"$E2E_DIR/install.log" 2>&1 ||
  { cat "$E2E_DIR/install.log" >&2; fail "the portable install failed"; }

[[ -x "$APP_HOME/zorbel" ]] || fail "no zorbel in the folder"
cmp -s "$APP_HOME/取扱説明書.txt" "$MANUAL_SOURCE" || fail "no manual beside the program"
for size in 16 32 48 64 128 256; do
  cmp -s "$APP_HOME/icons/zorbel-$size.png" "$SOURCE_DIR/links/icons/zorbel-$size.png" ||
    fail "no icon icons/zorbel-$size.png"
done
[[ ! -e "$APP_HOME/bin" && ! -e "$APP_HOME/share" ]] || fail "the portable folder holds bin/ or share/"
pass "the portable folder holds the program, the manual and the icons"

entry=$(ls "$APP_HOME"/*.desktop)
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
# The entry's escapes: "\\$" in the file is the string "\$", which the quoting turns into "$".
[[ "$(sed -n 's/^Exec=//p' "$entry")" == "\"$E2E_DIR/my \\\\\$apps/Zorbel/zorbel\"" ]] ||
  fail "the entry's Exec is $(sed -n 's/^Exec=//p' "$entry")"
grep -qxF "Path=$APP_HOME" "$entry" || fail "the entry's Path is not the folder"
grep -qxF "Icon=$APP_HOME/icons/zorbel-256.png" "$entry" || fail "the entry's Icon is not the folder's"
pass "the desktop entry names the folder, quoted and escaped"

start_xvfb
install_opener_stub
start_app
keys F1
for _ in $(seq 60); do [[ -s "$OPENER_LOG" ]] && break; sleep 0.05; done
[[ "$(cat "$OPENER_LOG")" == "$APP_HOME/取扱説明書.txt" ]] || fail "F1 opened '$(cat "$OPENER_LOG")'"
close_app || fail "zorbel did not end at the close"
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
[[ -s "$APP_HOME/zorbel.ini" && -s "$APP_HOME/zorbel.dfo" ]] || fail "the state files are not beside the program"
pass "the program runs from the folder, opens the manual beside it and keeps its state there"
