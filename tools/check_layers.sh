#!/usr/bin/env bash
# The folders are the layers: a folder includes only from folders below it
# (never from one beside or above it, so no two folders depend on each other),
# and the Qt-free folders include no Qt header. Prints every breach; exits 1
# if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder and its layer, from the bottom up
declare -A layer=(
  [core]=0
  [deep]=1 [base]=1 [video]=1 [exr]=1
  [image]=2 [widgets]=2
  [color]=3 [render]=3
  [fractal]=4
  [sequence]=5
  [playback]=6
  [app]=7
  [tests]=8 [bench]=8
)
qt_free=" core deep video exr "

# The sources: what git tracks, or outside a clone every file but the builds'.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files '*.cpp' '*.h'
  else
    find . \( -path './build*' -o -path './.*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##'
  fi
}

status=0
while IFS= read -r file; do
  folder=${file%%/*}
  if [ -z "${layer[$folder]+x}" ]; then
    echo "$file: the folder '$folder' has no layer in tools/check_layers.sh"
    status=1
    continue
  fi
  while IFS=: read -r line include; do
    target=${include#*\"}
    target=${target%%\"*}
    used=${target%%/*}
    [ "$used" = "$target" ] || [ "$used" = "$folder" ] && continue
    if [ -z "${layer[$used]+x}" ]; then
      echo "$file:$line: includes '$target' from a folder without a layer"
      status=1
    elif [ "${layer[$used]}" -ge "${layer[$folder]}" ] && [ "$folder" != tests ] && [ "$folder" != bench ]; then
      echo "$file:$line: '$folder' (layer ${layer[$folder]}) includes '$target' from layer ${layer[$used]}"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  if [[ $qt_free == *" $folder "* ]] && grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "$file: '$folder' is Qt-free but includes a Qt header"
    status=1
  fi
done < <(sources)
[ "$status" = 0 ] && echo "every include goes down a layer"
exit "$status"
