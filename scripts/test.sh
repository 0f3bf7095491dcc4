#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: once in the
# environment's locale and once under de_DE.UTF-8, so that no number or date
# formatting can depend on the locale.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
build_dir=${VENDRANA_BUILD_DIR:-build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
echo "== Tests (default locale)"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
echo "== Tests (LC_ALL=de_DE.UTF-8)"
LC_ALL=de_DE.UTF-8 ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
