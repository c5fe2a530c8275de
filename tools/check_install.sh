#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there:
# the program, a valid desktop entry and the icons.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/spirelle"
test -f "$prefix/share/applications/spirelle.desktop"
for side in 16 24 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${side}x${side}/apps/spirelle.png" | grep -q "PNG image data, $side x $side"
done
desktop-file-validate "$prefix/share/applications/spirelle.desktop"
echo "install layout ok"
