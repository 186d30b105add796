#!/bin/bash
# The share of one core the book takes standing still on its home page in a window. The book
# opens on a virtual X display of its own (Xvfb), is left to settle, and its CPU time (user and
# system, all threads) is read from /proc over a span.
#
#   bench/windowed_idle_cpu.sh [BOOK] [WxH] [SETTLE_SECONDS] [SPAN_SECONDS]
#
# BOOK defaults to build/book; Xvfb comes from Debian's xvfb package.
set -euo pipefail

book=${1:-build/book}
size=${2:-1024x768}
settle=${3:-15}
span=${4:-30}

command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
[ -x "$book" ] || { echo "no book at $book" >&2; exit 1; }

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${bookPid:-}" "$xvfb" 2>/dev/null || true' EXIT
sleep 1

DISPLAY=$display "$book" --size "$size" >/dev/null 2>&1 &
bookPid=$!
sleep "$settle"

cpuTicks() { awk '{print $14 + $15}' "/proc/$bookPid/stat"; }
before=$(cpuTicks)
sleep "$span"
after=$(cpuTicks)
ticks=$(getconf CLK_TCK)
awk -v d=$((after - before)) -v t="$ticks" -v s="$span" -v size="$size" \
  'BEGIN { printf "home page standing still at %s: %.1f %% of a core\n", size, 100 * d / t / s }'
