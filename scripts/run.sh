#!/usr/bin/env bash
# Builds the book and opens it in a window; with no display, runs it headless and writes
# a screenshot. Works from any folder: the arguments are passed on as given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Only the book: the tests and benchmarks are built by scripts/test.sh.
BOOK_TARGET=book "$root/scripts/setup.sh" build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/book" "$@"
fi
mkdir -p "$root/out"
printf 'wait 3000\nshot %s\n' "$root/out/book.png" > "$root/out/headless.script"
"$root/build/book" --headless --script "$root/out/headless.script" "$@"
echo "No display: ran headless and wrote $root/out/book.png"
