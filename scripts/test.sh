#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: on SQLite, and on a throwaway PostgreSQL 15
# server that lives only as long as this script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --test
"$root/scripts/build.sh"

if [[ -z "${STOKDEPO_TEST_PG:-}" ]]; then
  # shellcheck source=scripts/pg-throwaway.sh
  source "$root/scripts/pg-throwaway.sh"
  pg_throwaway_start
  trap pg_throwaway_stop EXIT
fi

cd "$root/build"
ctest --output-on-failure -j "$(nproc)" "$@"
