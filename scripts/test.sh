#!/usr/bin/env bash
# Builds everything and runs every test: a normal build (with the benchmarks and the asset
# check), a second build under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of
# each parser's fuzz target, and the web build played in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
./build/tovani --check-assets assets
(cd build && ctest --output-on-failure -j"$jobs")
scripts/package.sh test

# The sanitizer pass is built with clang, so the tree is kept building warning-free with both.
if grep -q '^CMAKE_CXX_COMPILER:.*g++' build-asan/CMakeCache.txt 2>/dev/null; then rm -rf build-asan; fi
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVANI_SANITIZE=ON -DTOVANI_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs")

# Each parser's fuzz target briefly, from a fixed seed (the long runs are in the README).
FUZZ_RUNS=3000 FUZZ_SEED=1 FUZZ_JOBS="$jobs" scripts/fuzz.sh all 60

# The game in a web browser: the WebAssembly build played in headless Chromium and compared
# with the native driver (its libraries are built once into ~/.cache/tovani-web).
scripts/web.sh test

# The Windows build and its installer under Wine, compared with the native driver.
scripts/windows.sh test
