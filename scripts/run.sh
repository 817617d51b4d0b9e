#!/usr/bin/env bash
# Quick start: installs what is needed, builds, creates the demo company on first use and starts
# StokDepo on its embedded SQLite database (user demo, password demo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/build/bin/stokdepo-admin" demo --first-use
exec "$root/build/bin/stokdepo" "$@"
