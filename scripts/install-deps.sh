#!/usr/bin/env bash
# Installs the Debian packages StokDepo needs. Idempotent: does nothing when all are present.
#   install-deps.sh          build and run the program
#   install-deps.sh --test   also what the tests need (a PostgreSQL 15 server; poppler-utils to read PDFs back;
#                            dpkg-dev to build and check the Debian package)
#   install-deps.sh --package  also what building the Debian package needs (dpkg-dev: dpkg-shlibdeps)
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql
  libsodium-dev libsqlite3-dev libpq-dev libxlsxwriter-dev libkainjow-mustache-dev libzip-dev
  fonts-dejavu-core sqlite3 qt6-translations-l10n
  postgresql-client-15  # pg_dump and pg_restore: backups of books on PostgreSQL
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(postgresql-15 postgresql-client-15 unzip poppler-utils dpkg-dev)
fi
if [[ "${1:-}" == "--package" ]]; then
  packages+=(dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Kuruluyor: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
