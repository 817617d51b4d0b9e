#!/usr/bin/env bash
# Configures and builds StokDepo into build/ (Release). Safe to run again: only what changed is rebuilt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)"
