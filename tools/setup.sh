#!/usr/bin/env bash
# Shared by run.sh and test.sh: install missing Debian packages, then configure
# and build into build/ (Release, -O2).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-ipafont-gothic xvfb xauth clang-format
          qt6-translations-l10n desktop-file-utils file pkg-config
          libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
          lintian man-db zlib1g-dev slurm-wlm munge libmpfr-dev libopenexr-dev
          qt6-tools-dev qt6-l10n-tools python3)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing missing packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${EXTRA_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j2
