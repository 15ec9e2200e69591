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
)

ft_missing_packages() {
  local package
  for package in "${FT_DEBIAN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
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
