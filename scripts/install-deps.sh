#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Only packages that dpkg reports absent are installed, after a single apt-get update.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libcairo2-dev libpango1.0-dev libpng-dev libjpeg-dev libxml2-dev
  libsdl2-dev xvfb libx11-dev libxtst-dev libwebkit2gtk-4.1-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-tools
  fonts-noto-cjk fonts-liberation2 tzdata
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" >/dev/null 2>&1; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}; run as root to install them." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
