#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Idempotent: when everything is there it installs nothing and prints nothing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libzip-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation zip unzip xdg-utils
  zbar-tools poppler-utils xvfb xauth
  cups cups-client printer-driver-cups-pdf libcups2-dev
  libsane-dev
)
# --desktop: also the word processor that opens the program's reports and documents
# (its plain-text reports stand in columns, which it shows in a fixed-width font).
if [ "${1:-}" = "--desktop" ]; then
  PACKAGES+=(libreoffice-writer)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
