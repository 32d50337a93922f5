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
# Without a display the demo plays headless; its event stream goes to a file and the terminal
# gets a short summary instead of thousands of JSON lines.
shots=out/shots
events="$shots/events.jsonl"
echo "run: no display; playing the headless demo"
status=0
./build/tovani --headless --demo --shots "$shots" --events "$events" "$@" || status=$?
screens=$(sed -n 's/.*"event":"scene".*"name":"\([^"]*\)".*"phase":"start".*/\1/p' "$events" 2>/dev/null |
  paste -sd' ' - | sed 's/ / -> /g')
echo "run: screens visited: ${screens:-none}"
echo "run: $(ls "$shots"/*.png 2>/dev/null | wc -l) screenshots in $shots/, events in $events"
exit "$status"
