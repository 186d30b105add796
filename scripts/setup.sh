#!/usr/bin/env bash
# Installs what the book needs on a Debian machine (when missing) and builds it.
# Usage: scripts/setup.sh [build-dir] [extra cmake options...]
# BOOK_TARGET, when set, builds only that target (scripts/run.sh builds only the book).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev fonts-dejavu-core libegl1 libgl1-mesa-dri python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${missing[@]}"
fi

build="${1:-build}"
shift || true
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j "$(nproc)" ${BOOK_TARGET:+--target "$BOOK_TARGET"}
