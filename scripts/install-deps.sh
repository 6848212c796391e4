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
  emscripten chromium
)

# Node and npm (the browser tests' driver): Debian's, unless the machine has a
# Node of its own, whose npm comes with it and conflicts with Debian's.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi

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

# The web build and its browser tests (scripts/build-web.sh, tests/web): the
# JSON library's own source, built to WebAssembly with the game, and the
# DevTools protocol client that drives Debian's chromium. Both live outside
# the checkout, in one folder.
WEB_DEPS=${SUDOKU_WEB_DEPS:-/opt/sudoku-web}
JSONCPP_VERSION=1.9.5
SODIUM_VERSION=1.0.18
PUPPETEER_VERSION=24.37.2
if [[ ! -f $WEB_DEPS/jsoncpp-$JSONCPP_VERSION/src/lib_json/json_value.cpp ||
      ! -f $WEB_DEPS/libsodium-$SODIUM_VERSION/src/libsodium/include/sodium.h ||
      ! -f $WEB_DEPS/node/node_modules/puppeteer-core/package.json ]]; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  $SUDO mkdir -p "$WEB_DEPS"
  # The sources of the very packages the desktop build links, from the same archive.
  if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $SUDO apt-get update -qq
  fi
  if [[ ! -f $WEB_DEPS/jsoncpp-$JSONCPP_VERSION/src/lib_json/json_value.cpp ]]; then
    echo "fetching the jsoncpp $JSONCPP_VERSION source package"
    scratch=$(mktemp -d)
    (cd "$scratch" && apt-get source -qq --download-only "libjsoncpp-dev=$JSONCPP_VERSION*" >/dev/null 2>&1 ||
      apt-get source -qq --download-only libjsoncpp-dev >/dev/null)
    $SUDO tar -xzf "$scratch"/libjsoncpp_$JSONCPP_VERSION.orig.tar.gz -C "$WEB_DEPS"
    rm -rf "$scratch"
  fi
  if [[ ! -f $WEB_DEPS/libsodium-$SODIUM_VERSION/src/libsodium/include/sodium.h ]]; then
    # The lobby's sealing in the page: Debian's libsodium source with Debian's
    # patches applied (dpkg-source), built to WebAssembly by the web build.
    echo "fetching the libsodium $SODIUM_VERSION source package"
    scratch=$(mktemp -d)
    chmod 755 "$scratch"  # apt's download user writes there
    (cd "$scratch" && apt-get source -qq --download-only "libsodium-dev=$SODIUM_VERSION*" >/dev/null 2>&1 ||
      apt-get source -qq --download-only libsodium-dev >/dev/null)
    $SUDO rm -rf "$WEB_DEPS/libsodium-$SODIUM_VERSION"
    (cd "$scratch" && $SUDO dpkg-source -x --no-check --no-copy ./libsodium_$SODIUM_VERSION-*.dsc "$WEB_DEPS/libsodium-$SODIUM_VERSION" >/dev/null)
    rm -rf "$scratch"
  fi
  if [[ ! -f $WEB_DEPS/node/node_modules/puppeteer-core/package.json ]]; then
    echo "installing puppeteer-core $PUPPETEER_VERSION (it drives Debian's chromium; it downloads no browser)"
    $SUDO mkdir -p "$WEB_DEPS/node"
    (cd "$WEB_DEPS/node" && $SUDO npm install --no-audit --no-fund --loglevel=error \
      "puppeteer-core@$PUPPETEER_VERSION" >/dev/null)
  fi
fi
