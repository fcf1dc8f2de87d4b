#!/usr/bin/env bash
# Proves the committed HEAD on Debian 13 ("trixie") from any machine with apt, whatever its
# release: makes a fresh Debian 13 root with mmdebstrap, clones HEAD into it, and runs there
# what a person on Debian 13 runs: the project's set-up (scripts/setup.sh, which must find
# every package there), the build and every test of build/ through CTest. Those tests
# include the package test, which builds the package there, has lintian check it and
# installs it with apt, so its dependencies are Debian 13's. With --all it runs the whole
# of ./test there instead, the sanitizer build and the fuzzers too.
#
# It ends with the time of each stage, removes the root on every way out and exits non-zero
# when a stage fails. It needs root (it asks sudo otherwise) and Debian's mirror.
#
# Downloaded packages and the compiler cache are kept between runs in
# ZORBEL_DEBIAN13_CACHE (default /var/cache/zorbel-debian13; empty for none), outside the
# checkout; a machine without them only downloads and compiles more.
set -euo pipefail

usage() { echo "usage: $0 [--all]" >&2; exit 2; }
all=false
case "${1:-}" in
  "") ;;
  --all) all=true ;;
  *) usage ;;
esac

if [[ $(id -u) -ne 0 ]]; then
  exec sudo env ZORBEL_DEBIAN13_CACHE="${ZORBEL_DEBIAN13_CACHE-/var/cache/zorbel-debian13}" "$0" "$@"
fi

src=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZORBEL_DEBIAN13_CACHE-/var/cache/zorbel-debian13}
mirror=http://deb.debian.org/debian
# As a fresh installation has them: the release, its updates and its security fixes.
sources=(
  "deb $mirror trixie main"
  "deb $mirror trixie-updates main"
  "deb ${mirror}-security trixie-security main"
)
work=""
# The clone in the root, in root's home there (HOME is set when the command runs).
inside=root/zorbel

times=()
started=$SECONDS
child=""
finish() {
  local status=$?
  # A stage cut short by a signal ends whole; its namespaces end with it.
  if [[ -n "$child" ]]; then
    kill -TERM -- "-$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  local t0=$SECONDS
  remove_root || status=1
  times+=("$(printf '%-44s %3d:%02d' "removing the root" $(((SECONDS - t0) / 60)) $(((SECONDS - t0) % 60)))")
  echo "== time per stage (Debian 13)"
  printf '%s\n' "${times[@]}"
  printf '%-44s %3d:%02d\n' "all" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
  ((status == 0)) && echo "== Debian 13: passed" || echo "== Debian 13: FAILED (exit $status)"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# stage NAME COMMAND...: runs the command and keeps its time for the end. The command runs
# as a job of its own (set -m), in the background, so that a signal reaches this script at
# once and the whole job can be ended, not only its first process.
set -m
stage() {
  local name=$1 t0=$SECONDS status=0
  shift
  echo "== $name"
  "$@" </dev/null &
  child=$!
  wait "$child" || status=$?
  child=""
  times+=("$(printf '%-44s %3d:%02d' "$name" $(((SECONDS - t0) / 60)) $(((SECONDS - t0) % 60)))")
  ((status == 0)) || exit "$status"
}

# Every mount made for the root lives in a mount namespace of its own, which ends with the
# command, and every process in a process namespace that ends with it too, so nothing is left
# mounted or running on the machine even when the run is cut short. Should anything still be
# mounted below the root, it is not removed: rm must never reach through a mount into the
# machine's /dev or the cache.
remove_root() {
  [[ -n "$work" && -d "$work" ]] || return 0
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    findmnt -rn -o TARGET | grep "^$work/" | sort -r | xargs -r -n1 umount -l || true
    if findmnt -rn -o TARGET | grep -q "^$work/"; then
      echo "still mounted below $work, left in place" >&2
      return 1
    fi
  fi
  rm -rf --one-file-system "$work"
}

host_tools() {
  local missing=()
  command -v mmdebstrap >/dev/null || missing+=(mmdebstrap)
  command -v git >/dev/null || missing+=(git)
  command -v unshare >/dev/null || missing+=(util-linux)
  if ((${#missing[@]})); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" debian-archive-keyring
  fi
}

make_root() {
  local hooks=()
  if [[ -n "$cache" ]]; then
    mkdir -p "$cache/apt" "$cache/ccache"
    hooks=(--skip=essential/unlink
      --setup-hook="mkdir -p \"\$1\"/var/cache/apt/archives/"
      --setup-hook="sync-in $cache/apt /var/cache/apt/archives/"
      --customize-hook="sync-out /var/cache/apt/archives $cache/apt")
  fi
  unshare --mount --pid --fork --kill-child --propagation private -- \
    mmdebstrap --quiet --variant=apt --include=git,ca-certificates,sudo "${hooks[@]}" \
    trixie "$work/root" "${sources[@]}"
  cp -L /etc/resolv.conf "$work/root/etc/resolv.conf"
  # The committed HEAD, as CI's clean clone has it; nothing of the checkout's work tree.
  git clone --quiet "$src" "$work/root/$inside"
  git -C "$work/root/$inside" checkout --quiet --detach "$(git -C "$src" rev-parse HEAD)"
  echo "HEAD $(git -C "$work/root/$inside" log -1 --format='%h %s')"
}

# in_root COMMAND: runs the shell command in the root's checkout as root, with /proc, /sys,
# /dev and the caches mounted, in namespaces that end with it: a process the tests left
# running ends there too.
in_root() {
  unshare --mount --pid --fork --kill-child --propagation private -- bash -euc '
    root=$1 cache=$2 command=$3
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    if [[ -n "$cache" ]]; then
      mount --bind "$cache/apt" "$root/var/cache/apt/archives"
      mkdir -p "$root/root/.cache/ccache"
      mount --bind "$cache/ccache" "$root/root/.cache/ccache"
    fi
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -euo pipefail -c "cd ~/zorbel && $command"
  ' in-root "$work/root" "$cache" "$1"
}

# What the tests ran against, for the log.
versions() {
  in_root "dpkg-query -W -f '\${Package} \${Version}\n' libqt6core6t64 libfreetype6 \
    libharfbuzz0b libfontconfig1 g++ clang 2>/dev/null || true"
}

work=$(mktemp -d "${TMPDIR:-/var/tmp}/zorbel-debian13.XXXXXX")
stage "tools on this machine" host_tools
stage "Debian 13 root (mmdebstrap), clone of HEAD" make_root
if $all; then
  stage "./test in Debian 13" in_root ./test
else
  stage "set-up in Debian 13" in_root "scripts/setup.sh && apt-get -qq autoclean"
  versions
  stage "build in Debian 13" in_root 'cmake --build build -j "$(nproc)"'
  stage "tests in Debian 13" in_root 'ctest --test-dir build -j2 --output-on-failure'
fi
