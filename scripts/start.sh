#!/usr/bin/env bash
# Sets up and builds the program, then starts it in a program folder
# (default: ~/Pelko, created with a demo practice on first run).
# PELKO_JOBS limits the number of build jobs.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh" --desktop
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELKO_TESTS=OFF -DPELKO_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${PELKO_JOBS:-$(nproc)}"
FOLDER="${1:-$HOME/Pelko}"
mkdir -p "$FOLDER"
cd "$FOLDER"
exec "$BUILD/src/app/pelko"
