#!/usr/bin/env bash
# Builds the programs and tests with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer into their own folder (build-sanitize/, benchmarks left out)
# and runs every test under them. Exits non-zero on any finding: a sanitizer
# report ends the test that caused it, and a leak fails the program at its end.
#
#   ./scripts/sanitize.sh                 # whole suite
#   ./scripts/sanitize.sh -R setup_tests  # further arguments go to ctest
#
# scripts/lsan-suppressions.txt holds leaks inside system libraries (font
# configuration, Qt's platform plugins) that the tests cannot free; never a
# leak of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${VENDRANA_SANITIZE_DIR:-build-sanitize}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

# The same settings for the tools run during the build (the picture drawer) and for the tests.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
  -DVENDRANA_BUILD_BENCH=OFF \
  -DVENDRANA_BUILD_TESTS=ON >/dev/null
# -k 0: a file that does not compile on its own is reported with every other such file, not one a run.
cmake --build "$build_dir" -- -k 0

echo "== Tests under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
