#!/usr/bin/env bash
# Builds the book and runs every test. With CI set, warnings are errors and the tests run
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer, with the graphics
# drivers' own leaks suppressed (scripts/graphics_drivers.supp).
set -euo pipefail
cd "$(dirname "$0")/.."

werror=OFF
[ -n "${CI:-}" ] && werror=ON
scripts/setup.sh build -DBOOK_WERROR=$werror
(cd build && ctest --output-on-failure -j "$(nproc)")

if [ -n "${CI:-}" ] || [ -n "${BOOK_SANITIZE:-}" ]; then
  scripts/setup.sh build-asan -DBOOK_WERROR=$werror -DBOOK_SANITIZE=ON -DBOOK_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
  suppressions="$PWD/scripts/graphics_drivers.supp"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$suppressions" \
    ctest --output-on-failure -j "$(nproc)")
fi
