# shellcheck shell=bash
# The Debian 12 packages the build needs, in one place: ./play and ./test
# source this file. A front end that needs more (SDL2 and so on) adds them to
# FT_DEBIAN_PACKAGES.

FT_DEBIAN_PACKAGES=(
  cmake
  ninja-build
  g++
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  pkg-config
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libsqlite3-dev
  fonts-dejavu-core
  parallel
  # The web game: its compiler (emscripten finds acorn in node-acorn), the
  # icons drawn from the SVG art, and the browser and Node that test it.
  emscripten
  node-acorn
  librsvg2-bin
  nodejs
  npm
  chromium
)

# A package counts as present when it is installed or when an installed
# package provides it (a Node.js build that carries its own npm).
# The lists are read whole before they are searched: an early-exiting grep
# at the end of a pipe would fail the pipe under pipefail.
ft_package_present() {
  local status provided
  status="$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)"
  [ "$status" = 'install ok installed' ] && return 0
  provided="$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed|//p' |
    tr ',' '\n' | sed 's/ *(.*//; s/^ *//')"
  grep -qx -- "$1" <<<"$provided"
}

ft_missing_packages() {
  local package
  for package in "${FT_DEBIAN_PACKAGES[@]}"; do
    if ! ft_package_present "$package"; then
      echo "$package"
    fi
  done
}

# Installs whatever is missing, as root directly or else through sudo; touches
# nothing (not even the package lists) when everything is present.
ft_install_packages() {
  local missing
  mapfile -t missing < <(ft_missing_packages)
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi

  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Run this as root, or install sudo, so they can be installed." >&2
      exit 1
    fi
    as_root=(sudo)
  fi

  echo "Installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
