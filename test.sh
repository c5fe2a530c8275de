#!/usr/bin/env bash
# Builds Spirelle and runs every test.
#   ./test.sh          the whole suite in the release build
#   ./test.sh --all    the same, then again under AddressSanitizer with
#                      UndefinedBehaviorSanitizer, and under ThreadSanitizer
#                      (what CI runs); every sanitizer report fails the run,
#                      and so does code that clang-format would change
set -euo pipefail
cd "$(dirname "$0")"

sanitizers=0
if [ "${1:-}" = "--all" ]; then
  sanitizers=1
  shift
fi

# suite DIR [VAR=value ...] [-- ctest arguments]
suite() {
  local dir=$1
  shift
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  [ "${1:-}" = "--" ] && shift
  echo "== tests in $dir"
  # The tests read the program's own (Japanese) texts whatever the machine's
  # locale; those that test the English translation choose it themselves.
  (cd "$dir" && env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LC_MESSAGES= LANG=C.UTF-8 "${vars[@]}" ctest --output-on-failure -j2 "$@")
}

tools/setup.sh

if [ "$sanitizers" = 1 ]; then
  # Unformatted code fails the run; clang-format -i on the listed files fixes it.
  echo "== format"
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
fi

suite build

if [ "$sanitizers" = 1 ]; then
  echo "== package"
  rm -f build/spirelle_*.deb
  (cd build && cpack -G DEB >/dev/null)
  contents=$(dpkg-deb -c build/spirelle_*.deb)
  grep -q ' ./usr/bin/spirelle$' <<<"$contents"
  grep -q ' ./usr/bin/spirelle-render$' <<<"$contents"
  grep -q ' ./usr/share/man/man1/spirelle-render.1.gz$' <<<"$contents"
  grep -q ' ./usr/share/man/en/man1/spirelle.1.gz$' <<<"$contents"
  echo "the Debian package holds usr/bin/spirelle and usr/bin/spirelle-render with their manual pages, the English one too"
  # Debian's own checks: any error fails the run; warnings are listed.
  lintian --fail-on error build/spirelle_*.deb
  BUILD_DIR=build-asan EXTRA_CMAKE_ARGS="-DSPIRELLE_SANITIZE=address,undefined" tools/setup.sh
  suite build-asan \
    ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
  BUILD_DIR=build-tsan EXTRA_CMAKE_ARGS="-DSPIRELLE_SANITIZE=thread" tools/setup.sh
  # GLib's own locks are invisible to ThreadSanitizer, so here the toolkit
  # runs its own event dispatcher instead of GLib's (QT_NO_GLIB): no report
  # can then come from GLib's internals. The X server tour is left out: on
  # the xcb platform the event loop also runs through libxcb, which is not
  # built for ThreadSanitizer either. The same threads of ours run in every
  # other test.
  suite build-tsan QT_NO_GLIB=1 \
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp" -- -E XvfbTour
fi
