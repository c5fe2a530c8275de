#!/usr/bin/env bash
# Brings translations/spirelle_en.ts up to date with the sources: new texts
# come in unfinished, vanished ones are dropped. Texts are found in Tr() and
# TrText() calls (both as Qt's translate()). No line numbers are kept, so the
# file changes only when texts do.
set -euo pipefail
cd "$(dirname "$0")/.."
TS=${1:-translations/spirelle_en.ts}
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
dirs=(core deep base video exr image widgets color fractal sequence playback app render)
"$LUPDATE" -silent -locations none -no-obsolete -source-language ja -target-language en \
  -tr-function-alias translate+=Tr,translate+=TrText "${dirs[@]}" -ts "$TS"
