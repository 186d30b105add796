#!/usr/bin/env bash
# Builds the book and opens it in a window; with no display, runs it headless and writes
# a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/book "$@"
fi
mkdir -p out
printf 'wait 3000\nshot out/book.png\n' > out/headless.script
build/book --headless --script out/headless.script "$@"
echo "No display: ran headless and wrote out/book.png"
