#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there:
# the program, a valid desktop entry, the icons, the manual page and the
# package's documents.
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
# The manual page renders without a warning; the copyright file is in the
# machine-readable format; the changelog names the package's version.
man --warnings -l "$prefix/share/man/man1/spirelle.1.gz" 2>&1 >/dev/null | (! grep .)
head -1 "$prefix/share/doc/spirelle/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
zcat "$prefix/share/doc/spirelle/changelog.Debian.gz" | head -1 | grep -q '^spirelle (1\.0\.0-1) '
echo "install layout ok"
