#!/usr/bin/env bash
# Builds the book and runs every test. With CI set, warnings are errors and the tests run
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

werror=OFF
[ -n "${CI:-}" ] && werror=ON
scripts/setup.sh build -DBOOK_WERROR=$werror
(cd build && ctest --output-on-failure -j "$(nproc)")

if [ -n "${CI:-}" ] || [ -n "${BOOK_SANITIZE:-}" ]; then
  scripts/setup.sh build-asan -DBOOK_WERROR=$werror -DBOOK_SANITIZE=ON -DBOOK_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)")
fi
