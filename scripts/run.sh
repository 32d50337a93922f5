#!/usr/bin/env bash
# Builds the game and runs it: in a window where there is a display, else the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVANI_BENCH=OFF
cmake --build build -j"$(nproc)" --target tovani
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/tovani "$@"
fi
echo "run: no display; playing the headless demo (screenshots in out/shots)"
exec ./build/tovani --headless --demo --shots out/shots "$@"
