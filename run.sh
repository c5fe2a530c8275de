#!/usr/bin/env bash
# Builds Spirelle and starts it (under xvfb-run when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" build/spirelle "$@"
fi
exec build/spirelle "$@"
