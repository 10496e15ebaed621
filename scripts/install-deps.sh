#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
# Does nothing when they are all there already.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  qt6-webengine-dev libqt6webenginecore6-bin
  libcurl4-openssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  xvfb xauth x11-apps xdotool imagemagick fonts-dejavu-core fonts-noto-cjk
  breeze-icon-theme hyperfine sqlite3 time
  clang libclang-rt-14-dev
  libpq-dev postgresql
  qt6-charts-dev qt6-svg-dev librsvg2-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
