#!/usr/bin/env bash
# Builds the Debian package zorbel_<version>_<arch>.deb into OUTDIR (default: build-deb/ in
# the checkout). The build runs in a temporary copy of the checkout, so the checkout stays
# clean: the copy holds the files git knows (tracked and new, not ignored), or without git
# every file but the build folders. The compiler cache is used when it is there.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$src/build-deb}" && cd "${1:-$src/build-deb}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy_checkout() {
  local dest=$1
  mkdir -p "$dest"
  if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
      tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$dest"
  else
    tar -C "$src" --exclude='./build' --exclude='./build-*' --exclude='./.git' \
      --exclude='./.cache' -cf - . | tar -xf - -C "$dest"
  fi
}

# debhelper gives the build a home of its own, so the cache is named outright; paths are
# hashed relative to the copy, so one copy's objects serve the next.
use_ccache() {
  local dir
  command -v ccache >/dev/null || return 0
  dir=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null)} || return 0
  mkdir -p "$dir" 2>/dev/null && [[ -w "$dir" ]] || return 0
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR="$dir" CCACHE_BASEDIR="$work"
}

copy_checkout "$work/zorbel"
use_ccache
(cd "$work/zorbel" &&
  DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc)
cp "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/
ls "$out"/zorbel_*.deb
