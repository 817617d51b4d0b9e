#!/usr/bin/env bash
# Builds the Debian package: build/stokdepo_<version>_amd64.deb (installs with `apt install ./...deb`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --package
"$root/scripts/build.sh"
cd "$root/build"
cpack -G DEB -B "$root/build" >/dev/null
rm -rf "$root/build/_CPack_Packages"
ls "$root"/build/stokdepo_*_amd64.deb
