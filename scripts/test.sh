#!/usr/bin/env bash
# Builds the book and runs every test. With CI set, warnings are errors and the tests run
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer, with the graphics
# drivers' own leaks suppressed (scripts/graphics_drivers.supp), and, where clang is found,
# gives each fuzz target of tests/fuzz a short run over its seed files, from a fixed seed so
# that a run finds again what the last one found.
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
  # The leak checker's exit scan crashes on a dynamic-TLS range the graphics drivers leave in
  # page 21's rendering test when ctest starts it ("Tracer caught signal 11"; started directly it
  # passes): that test runs under both sanitizers without the exit scan.
  no_exit_scan='^Page21RenderTest\.'
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$suppressions" \
    ctest --output-on-failure -j "$(nproc)" -E "$no_exit_scan" &&
    ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -R "$no_exit_scan")
fi

if { [ -n "${CI:-}" ] || [ -n "${BOOK_FUZZ:-}" ]; } && command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBOOK_FUZZ=ON -DBOOK_BENCH=OFF -DBOOK_WERROR=$werror
  declare -A seeds=([skeleton_json]=tests/fixtures/skeleton [text_table]=assets/lang
    [marked_up_text]=assets/text [script]=tests/fuzz/seeds/script [image]=tests/fixtures/images)
  targets=()
  for reader in "${!seeds[@]}"; do targets+=("fuzz_$reader"); done
  cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
  suppressions="$PWD/scripts/graphics_drivers.supp"
  for reader in "${!seeds[@]}"; do
    found=$(mktemp -d)
    LSAN_OPTIONS="suppressions=$suppressions" "build-fuzz/tests/fuzz/fuzz_$reader" \
      -seed=1 -max_total_time="${BOOK_FUZZ_SECONDS:-10}" -timeout=10 -rss_limit_mb=2048 \
      "$found" "${seeds[$reader]}"
    rm -rf "$found"
  done
fi
