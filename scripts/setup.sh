#!/usr/bin/env bash
# Shared by ./run and ./test: install what is missing, then configure build/. Each of them
# builds what it needs: ./run only the program, ./test everything.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake g++ ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  fonts-ipafont xdg-utils fonts-dejavu-core fonts-urw-base35 fonts-inter-variable fonts-tlwg-garuda-ttf
  libfontconfig-dev fonts-noto-color-emoji fonts-terminus-otb
  libbenchmark-dev
  # llvm brings llvm-symbolizer: without it the sanitizers know no function names, and the
  # leak suppressions that name a function (tests/lsan.supp) hide nothing.
  clang libclang-rt-dev llvm
  xvfb xdotool x11-utils libx11-dev imagemagick valgrind
  dbus-daemon at-spi2-core
  debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream man-db
  weston qt6-wayland util-linux
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Configuring also lays the manual beside the program (build/app/), where it looks for it.
# The compiler cache, when it is there, serves every build of this checkout and its clones.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The benchmarks are built in a Release folder of their own (see the README), not here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBEL_BENCH=OFF "${launcher[@]}" >/dev/null
