#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vendrana. Without an
# installation yet, Setup is started from the installation media in build/dist.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
build_dir=${VENDRANA_BUILD_DIR:-build}
install_dir=${VENDRANA_HOME:-$HOME/Vendrana}
if [ -x "$install_dir/Vendrana" ] && [ -f "$install_dir/DB_Path.txt" ]; then
  cd "$install_dir" && exec ./Vendrana
fi
cd "$build_dir/dist" && exec ./Setup
