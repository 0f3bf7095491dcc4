#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Vendrana.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build ccache lld pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n
  libsqlite3-dev sqlite3 libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-dejavu-core fonts-liberation
  cups-daemon cups-client locales xdg-user-dirs
  xdg-utils libglib2.0-bin cifs-utils
)
# clang: CI's compiler (scripts/test.sh), a third faster than GCC at -O0 on the
# tests; xdg-utils: opening the manual, web and mail links; libglib2.0-bin: gio,
# which the desktop's opening uses; cifs-utils: mount.cifs for a client's
# server share (the database needs the kernel's CIFS client, see README).

# One query for all of them: a query per package took a second.
missing=()
# (dpkg-query fails when it does not know a package; the others are listed.)
installed=" $({ dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
  sed -n 's/:install ok installed$//p' | tr '\n' ' ') "
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# Says once, before sudo may ask for a password, why it is needed.
announced=0
announce_sudo() {
  if [ ${#sudo_cmd[@]} -gt 0 ] && [ "$announced" -eq 0 ]; then
    echo "Administratorrechte nötig: sudo fragt gleich nach Ihrem Kennwort ($1)."
    announced=1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  announce_sudo "Pakete installieren mit apt-get"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests run a second time under a German locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating locale de_DE.UTF-8"
  announce_sudo "Gebietsschema de_DE.UTF-8 erzeugen"
  if [ -f /etc/locale.gen ]; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
  else
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
