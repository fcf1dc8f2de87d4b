# The Debian package: built from a copy of the checkout, checked with lintian, unpacked
# into a root of its own, its layout checked there, and the unpacked program run from there
# under Xvfb. Run as root, it then installs the package with apt, runs it as root and as an
# ordinary user, and purges it again. ZORBEL_DEB names a package already built, to check
# it without building again.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

for tool in dpkg-buildpackage dh lintian desktop-file-validate appstreamcli man identify xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

deb=${ZORBEL_DEB:-}
if [[ -z "$deb" ]]; then
  # New files and folders, ignored ones too (a build's obj-*/, debian/zorbel/); edits to
  # tracked files made meanwhile are not the build's.
  checkout_state() { git -C "$SOURCE_DIR" status --porcelain --ignored 2>/dev/null | grep -v '^ *[MADRCU]' || true; }
  before=$(checkout_state)
  "$SOURCE_DIR/scripts/build-deb.sh" "$E2E_DIR/deb" >"$E2E_DIR/build.log" 2>&1 ||
    { tail -n 40 "$E2E_DIR/build.log" >&2; fail "the package did not build"; }
  deb=$(ls "$E2E_DIR"/deb/zorbel_*.deb)
  [[ "$(checkout_state)" == "$before" ]] || fail "the package build changed the checkout"
fi
[[ "$(basename "$deb")" =~ ^zorbel_[^_]+_[a-z0-9]+\.deb$ ]] || fail "package named '$(basename "$deb")'"
pass "built $(basename "$deb")"

lintian --fail-on error,warning "$deb" >"$E2E_DIR/lintian.log" 2>&1 ||
  { cat "$E2E_DIR/lintian.log" >&2; fail "lintian reports errors or warnings"; }
pass "lintian: no errors, no warnings"

# What shlibs cannot see is named outright; what only the build needs is not there.
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 fonts-ipafont-gothic fonts-ipafont-mincho \
  fonts-noto-color-emoji qt6-translations-l10n xdg-utils; do
  [[ ",$depends," =~ [,\ ]$need[,\ ] ]] || fail "Depends lacks $need: $depends"
done
for build_only in -dev cmake ninja debhelper; do
  [[ "$depends" != *"$build_only"* ]] || fail "Depends holds the build's $build_only: $depends"
done
pass "Depends holds the runtime pieces and nothing of the build"

ROOT="$E2E_DIR/root"
dpkg-deb -x "$deb" "$ROOT"
usr="$ROOT/usr"
[[ -x "$usr/bin/zorbel" ]] || fail "no usr/bin/zorbel"

# One id names the metadata, the desktop entry and the icons.
metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml)
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[[ "$metainfo" == "$usr/share/metainfo/$id.metainfo.xml" ]] || fail "metadata file named apart from its id $id"
appstreamcli validate --no-net "$metainfo" >"$E2E_DIR/appstream.log" 2>&1 ||
  { cat "$E2E_DIR/appstream.log" >&2; fail "appstreamcli rejects the metadata"; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "no launchable $id.desktop"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"${version%%-*}\"" "$metainfo" || fail "no release $version in the metadata"
pass "AppStream metadata $id valid, with the package's release"

entry="$usr/share/applications/$id.desktop"
[[ -f "$entry" ]] || fail "no desktop entry $id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qx 'Exec=zorbel' "$entry" || fail "the entry does not start zorbel from PATH"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id"
for size in 16 32 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" == "PNG ${size}x${size}" ]] ||
    fail "icon $icon is not a ${size}x${size} PNG"
done
pass "desktop entry valid, icons in the hicolor theme named $id"

page="$usr/share/man/man1/zorbel.1.gz"
[[ -f "$page" ]] || fail "no manual page zorbel(1)"
warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "the manual page warns: $warnings"
cmp -s "$usr/share/zorbel/取扱説明書.txt" "$MANUAL_SOURCE" || fail "the manual is not in share/zorbel/"
pass "manual page zorbel(1) and the manual in share/zorbel/"

# The unpacked program runs from there; its state goes nowhere outside the test's folder.
export XDG_CONFIG_HOME="$E2E_DIR/config"
start_xvfb
install_opener_stub
APP_HOME="$usr/bin"
start_app
wm_class=$(xprop -id "$APP_WINDOW" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ "$wm_class" == *"\"$startup_class\""* ]] || fail "window class $wm_class, the entry names $startup_class"
pass "the unpacked program shows its window, of the class the entry names"

keys F1
for _ in $(seq 60); do [[ -s "$OPENER_LOG" ]] && break; sleep 0.05; done
[[ "$(cat "$OPENER_LOG")" == "$usr/share/zorbel/取扱説明書.txt" ]] || fail "F1 opened '$(cat "$OPENER_LOG")'"
pass "F1 opens the manual in share/zorbel/"

close_app || fail "zorbel did not end at the close"
[[ "$APP_EXIT" == 0 ]] || fail "exit code $APP_EXIT"
pass "closed with exit code 0"

# Installed with apt, as a person installs it: run once as root, then as an ordinary user.
# Root's state goes to root's own folder, not into /usr/bin; the user sees nothing of it;
# purge leaves nothing in /usr/bin. This needs root and a machine without zorbel; the
# package is purged again, whatever happens, so the machine is left as it was found.
if [[ "$(id -u)" != 0 ]]; then
  pass "not root: the apt install is not tried"
  exit 0
fi
dpkg-query -W -f '${Status}' zorbel 2>/dev/null | grep -q ' installed$' && fail "zorbel is installed already"
installed_packages() { dpkg-query -W -f '${Package} ${Version} ${Status}\n' | sort; }
packages_before=$(installed_packages)
# What apt would install besides zorbel: the package's dependencies are all present here
# (scripts/setup.sh), so anything else would change the machine beyond the purge's reach.
extra=$(apt-get install --simulate --no-install-recommends "$deb" 2>/dev/null | sed -n 's/^Inst \([^ ]*\).*/\1/p' | grep -vx zorbel || true)
[[ -z "$extra" ]] || fail "installing the package would also install: $extra"

purge_package() {
  if dpkg-query -W -f '${Status}' zorbel 2>/dev/null | grep -q ' installed$\| config-files$'; then
    apt-get purge -y zorbel >>"$E2E_DIR/apt.log" 2>&1 || echo "apt-get purge zorbel failed" >&2
  fi
}
trap 'purge_package; cleanup' EXIT
apt-get install -y --no-install-recommends "$deb" >"$E2E_DIR/apt.log" 2>&1 ||
  { cat "$E2E_DIR/apt.log" >&2; fail "apt-get install of the package failed"; }
pass "installed with apt"

# Root, with a home of the test's own, types a line and closes.
unset XDG_CONFIG_HOME
mkdir -m 0700 "$E2E_DIR/roothome"
APP_AS=(env -u XDG_RUNTIME_DIR HOME="$E2E_DIR/roothome")
APP_HOME=/usr/bin
start_app
type_text "root only"
close_app || fail "zorbel did not end at root's close"
[[ "$APP_EXIT" == 0 ]] || fail "root's run: exit code $APP_EXIT: $(cat "$E2E_DIR/stderr")"
root_own="$E2E_DIR/roothome/.config/zorbel"
[[ "$("$DFOTOOL" dump "$root_own/zorbel.dfo" | sed -n 's/^line=//p')" == "root only" ]] ||
  fail "root's text is not in root's folder: $(ls -la "$root_own" 2>&1)"
[[ -z "$(ls /usr/bin/zorbel.* 2>/dev/null)" ]] || fail "root's run wrote into /usr/bin: $(ls /usr/bin/zorbel.*)"
pass "root's state is in root's own folder, none in /usr/bin"

# An ordinary user starts from nothing and keeps their own state.
make_home userhome 65534
run_as_user 65534 userhome
start_app
close_app || fail "zorbel did not end at the user's close"
[[ "$APP_EXIT" == 0 ]] || fail "the user's run: exit code $APP_EXIT: $(cat "$E2E_DIR/stderr")"
user_own="$E2E_DIR/userhome/.config/zorbel"
[[ -s "$user_own/zorbel.dfo" ]] || fail "no state in the user's folder: $(ls -la "$user_own" 2>&1)"
[[ -z "$("$DFOTOOL" dump "$user_own/zorbel.dfo" | sed -n 's/^line=//p')" ]] || fail "the user got root's text"
pass "an ordinary user sees nothing of root's text"

apt-get purge -y zorbel >>"$E2E_DIR/apt.log" 2>&1 || { cat "$E2E_DIR/apt.log" >&2; fail "apt-get purge failed"; }
[[ -z "$(ls -d /usr/bin/zorbel* /usr/share/zorbel 2>/dev/null)" ]] ||
  fail "purge left: $(ls -d /usr/bin/zorbel* /usr/share/zorbel 2>/dev/null)"
[[ "$(installed_packages)" == "$packages_before" ]] || fail "the machine's packages differ after the purge"
pass "purge leaves nothing in /usr/bin, and the machine's packages as they were"
