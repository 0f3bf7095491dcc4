#!/usr/bin/env bash
# Installs what is missing, builds the programs and the tests, and runs every
# test twice: once in the environment's locale and once under de_DE.UTF-8,
# so that no number or date formatting can depend on the locale.
#
# Under CI (CI=true, as .ci/run sets) the build uses the Quick configuration
# (-O0 without debug information, assertions on) as a unity build compiled by
# clang, which compiles fastest from nothing; elsewhere the build keeps the configuration
# of build/ (RelWithDebInfo, or VENDRANA_BUILD_TYPE; one translation unit per
# file unless VENDRANA_UNITY_BUILD=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
if [ "${CI:-}" = true ] && [ -z "${VENDRANA_BUILD_TYPE:-}" ]; then
  export VENDRANA_BUILD_TYPE=Quick
fi
if [ "${CI:-}" = true ] && [ -z "${VENDRANA_UNITY_BUILD:-}" ]; then
  export VENDRANA_UNITY_BUILD=ON
fi
# CI compiles with clang, which takes a third less time than GCC for the
# test files at -O0; the build stays free of warnings with both, and GCC
# remains the compiler everywhere else. (A compiler is chosen when a build
# folder is configured first: an existing build/ keeps its own.)
if [ "${CI:-}" = true ] && [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  export CXX=clang++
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
# Both locales in one CTest run (cmake/TestSuites.cmake): the batches of the
# second carry "@de_DE.UTF-8" in their names, and the cores stay busy until
# the last batch of either ends instead of idling at the end of each run.
# Twice as many tests as cores run at once: a test spends about a third of
# its time waiting (for another workstation's process, a busy database, a
# timer), and the cores stay busy meanwhile.
echo "== Tests (default locale, and LC_ALL=de_DE.UTF-8 for the batches named ...@de_DE.UTF-8)"
VENDRANA_TEST_SECOND_LOCALE=de_DE.UTF-8 ctest --test-dir "$build_dir" --output-on-failure -j "$((2 * jobs))"
