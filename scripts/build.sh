#!/usr/bin/env bash
# Configures and builds everything (programs, tests, benchmarks) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VENDRANA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${VENDRANA_BUILD_TYPE:-RelWithDebInfo} -DVENDRANA_WERROR=ON >/dev/null
cmake --build "$build_dir" "$@"
