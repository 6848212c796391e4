#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's packages.
# Idempotent: does nothing (and prints nothing) when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig1-dev libfreetype-dev libcurl4-openssl-dev libjsoncpp-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpng-dev libvorbis-dev libogg-dev libwebp-dev
  openjdk-17-jdk-headless
  fonts-liberation fonts-noto-core fonts-noto-cjk
  xvfb xauth python3
  xdotool libx11-dev
  desktop-file-utils
  libharfbuzz-bin
  nats-server libnats-dev libsodium-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
