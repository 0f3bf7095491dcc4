#!/usr/bin/env bash
# Builds the benchmarks and runs them. They are built in build/ in the
# configuration the start command builds the programs in (RelWithDebInfo:
# -O2 -g -DNDEBUG, optimised as the programs a user runs); a build/ left in
# another configuration (CI's Quick) is switched back first.
#
#   ./scripts/bench.sh                      # every benchmark, one after another
#   ./scripts/bench.sh export_100k          # the named ones
#   ./scripts/bench.sh db_read -- --benchmark_filter=Raw   # arguments after -- go to each
#   ./scripts/bench.sh --list               # the names
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VENDRANA_BUILD_DIR:-build}

all=()
for source in bench/*.cpp; do
  all+=("$(basename "$source" .cpp)")
done

names=()
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --list) printf '%s\n' "${all[@]}"; exit 0 ;;
    --) shift; args=("$@"); break ;;
    *) names+=("$1") ;;
  esac
  shift
done
[ ${#names[@]} -gt 0 ] || names=("${all[@]}")
for name in "${names[@]}"; do
  [ -f "bench/$name.cpp" ] || { echo "Kein Benchmark \"$name\" (./scripts/bench.sh --list)" >&2; exit 2; }
done

./scripts/install-deps.sh
VENDRANA_BUILD_TYPE=RelWithDebInfo ./scripts/build.sh "${names[@]}"

status=0
for name in "${names[@]}"; do
  echo "== $name"
  "$build_dir/bench/$name" "${args[@]}" || status=$?
done
exit "$status"
