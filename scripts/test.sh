#!/usr/bin/env bash
# Installs what is missing, builds the programs and the tests, and runs every
# test twice: once in the environment's locale and once under de_DE.UTF-8,
# so that no number or date formatting can depend on the locale.
#
# Under CI (CI=true, as .ci/run sets) the build uses the Quick configuration
# (-O0 without debug information, assertions on), which compiles fastest;
# elsewhere the build keeps the configuration of build/ (RelWithDebInfo, or
# VENDRANA_BUILD_TYPE).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
if [ "${CI:-}" = true ] && [ -z "${VENDRANA_BUILD_TYPE:-}" ]; then
  export VENDRANA_BUILD_TYPE=Quick
fi
./scripts/build.sh
build_dir=${VENDRANA_BUILD_DIR:-build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The tests' files never have to survive a power cut: where a memory file
# system is at hand, they go there, and SQLite's syncs cost nothing. The
# folder is open to every user like /tmp (some tests run as another user).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/vendrana-tests.XXXXXX)
  chmod 1777 "$TMPDIR"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
echo "== Tests (default locale)"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
echo "== Tests (LC_ALL=de_DE.UTF-8)"
LC_ALL=de_DE.UTF-8 ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
