#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vendrana. Without an
# installation yet, Setup is started from the installation media in
# build/dist; once Setup has finished the installation, Vendrana is started
# from the folder it was installed into (log in with the user created in
# Setup). Later runs start Vendrana directly.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Only what this command starts: the programs and the installation media
# (the test command builds the tests, the benchmark command the benchmarks).
./scripts/build.sh Setup Vendrana Uninstall Remover installation_media
build_dir=${VENDRANA_BUILD_DIR:-build}

# The installation folder: VENDRANA_HOME, else the one Setup registered
# (the uninstall entry names its Uninstall program), else ~/Vendrana.
installed_folder() {
  if [ -n "${VENDRANA_HOME:-}" ]; then
    echo "$VENDRANA_HOME"
    return
  fi
  local registry="${XDG_CONFIG_HOME:-$HOME/.config}/Vendrana/registry.ini"
  local uninstall=""
  if [ -f "$registry" ]; then
    uninstall=$(grep -m1 '^UninstallString=' "$registry" | cut -d= -f2- || true)
  fi
  case "$uninstall" in
    /*/Uninstall) if [[ "$uninstall" != *\\* ]]; then dirname "$uninstall"; return; fi ;;
  esac
  echo "$HOME/Vendrana"
}

start_installed() {
  local dir
  dir=$(installed_folder)
  if [ -x "$dir/Vendrana" ] && [ -f "$dir/DB_Path.txt" ]; then
    cd "$dir" && exec ./Vendrana
  fi
}

start_installed
echo "Keine Vendrana-Installation gefunden: Setup wird gestartet."
status=0
(cd "$build_dir/dist" && ./Setup) || status=$?
if [ "$status" -ne 0 ]; then
  echo "Setup wurde ohne Installation beendet."
  exit "$status"
fi
echo "Installation abgeschlossen: Vendrana wird gestartet."
start_installed
echo "Vendrana wurde nicht im Installationsordner gefunden." >&2
exit 1
