#!/usr/bin/env bash
# Builds Spirelle and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@"
