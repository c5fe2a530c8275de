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
# The manual pages render without a warning, and man finds the English one
# under an English locale, the default one otherwise; the copyright file is
# in the machine-readable format; the changelog names the package's version.
for page in man1/spirelle.1.gz en/man1/spirelle.1.gz man1/spirelle-render.1.gz; do
  man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null | (! grep .)
done
# (-L stands for the locale, which need not be installed here)
for locale in en_US.UTF-8 en_GB en; do
  MANPATH="$prefix/share/man" man -L "$locale" -w spirelle | grep -qx "$prefix/share/man/en/man1/spirelle.1.gz"
done
for locale in C ja_JP.UTF-8; do
  MANPATH="$prefix/share/man" man -L "$locale" -w spirelle | grep -qx "$prefix/share/man/man1/spirelle.1.gz"
done
head -1 "$prefix/share/doc/spirelle/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
zcat "$prefix/share/doc/spirelle/changelog.Debian.gz" | head -1 | grep -q '^spirelle (1\.0\.0-1) '
echo "install layout ok"
