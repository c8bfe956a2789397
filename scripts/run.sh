#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from its working folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target murkdelve
cd build/gamedata
exec ../murkdelve "$@"
