#!/usr/bin/env bash
# Configures build/ and builds the given targets, or the programs and the
# tests when none is given (the benchmarks are built by scripts/bench.sh).
#
#   ./scripts/build.sh                      # programs and tests
#   ./scripts/build.sh -j4 Vendrana loop_tests
#
# The configuration is RelWithDebInfo unless VENDRANA_BUILD_TYPE names
# another (Quick: -O0 without debug information and with assertions, what CI builds with).
# VENDRANA_UNITY_BUILD=ON joins the files of each folder into few translation
# units (what CI builds with: a cold build in a fraction of the time); the
# default keeps one translation unit per file, which rebuilds least after a
# change.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VENDRANA_BUILD_DIR:-build}
options=()
targets=()
native=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; native=(-- "$@"); break ;;
    -j | --parallel | -t | --target | --config) options+=("$1" "$2"); shift ;;
    -*) options+=("$1") ;;
    *) targets+=(--target "$1") ;;
  esac
  shift
done
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${VENDRANA_BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_UNITY_BUILD="${VENDRANA_UNITY_BUILD:-OFF}" -DVENDRANA_WERROR=ON >/dev/null
cmake --build "$build_dir" "${options[@]}" "${targets[@]}" "${native[@]}"
