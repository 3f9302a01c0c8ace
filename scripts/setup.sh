#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run again: it only installs
# what is missing. As root it calls apt-get itself; otherwise it names what is missing and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libimgui-dev
  nlohmann-json3-dev libcereal-dev libstb-dev libcli11-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  # make fuzz: libFuzzer ships with clang's runtime libraries (libclang-rt-dev follows the default clang).
  clang libclang-rt-dev
  # make web and its browser test: emscripten, apt-get source for Bullet's and Dear ImGui's sources, and
  # chromium driven through puppeteer-core (web/test).
  emscripten dpkg-dev chromium
  # tools/sweep: balance sweeps on Dask's distributed scheduler.
  python3-distributed
)
# Node and npm for the browser test, unless a node with its own npm is already there.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
