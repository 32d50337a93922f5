#!/usr/bin/env bash
# The game in a web browser.
#   scripts/web.sh build   the toolchain (once), the libraries (once, into the cache) and the game
#                          into build-web/ (tovani.html, .js, .wasm, .data)
#   scripts/web.sh serve   builds, then serves build-web/ on localhost (PORT, default 8136)
#   scripts/web.sh libs    only the toolchain and the libraries (to fill the cache ahead)
#   scripts/web.sh test    builds, then plays the page in headless Chromium and compares its
#                          screenshots and scene events with the native headless driver's; then
#                          checks that it installs, plays offline, takes a new build, fills the
#                          page, asks to turn an upright device, downloads the saved picture,
#                          starts its sound on the first touch and stands a minute of the monkey
# The libraries (SDL2, SDL2_mixer, FreeType, pugixml, zlib) are built from Debian's source packages
# with emscripten, once, into TOVANI_WEB_CACHE (default ~/.cache/tovani-web).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${TOVANI_WEB_CACHE:-$HOME/.cache/tovani-web}
prefix=$cache/prefix
jobs=${TOVANI_WEB_JOBS:-6}

# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn),
# which a node from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

say() { echo "web: $*"; }
die() {
  echo "web: FAILED: $*" >&2
  exit 1
}

. "$root/scripts/lib/debian_sources.sh"

# --- the toolchain and the browser ---

setup() {
  local packages=(emscripten chromium dpkg-dev cmake ninja-build libstb-dev nlohmann-json3-dev
    python3 build-essential)
  # Node may come from elsewhere than Debian (with its own npm); Debian's is used where none is.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
  install_packages "${packages[@]}"
}

# --- the libraries, once ---

# The libraries are built with this toolchain (library() in scripts/lib/debian_sources.sh).
configure=(emcmake cmake -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

# zlib's own CMake file wants the Windows resources that Debian's source leaves out; its few
# files are compiled directly.
zlib() {
  local stamp=$prefix/.built-zlib
  [ -f "$stamp" ] && return 0
  local src b=$cache/build/zlib
  src=$(source_of zlib zlib)
  say "building zlib from $(basename "$src")"
  rm -rf "$b"
  mkdir -p "$b" "$prefix/lib" "$prefix/include"
  [ -f "$src/zconf.h" ] || cp "$src/zconf.h.included" "$src/zconf.h"
  local f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$src/$f.c" -o "$b/$f.o" 2>>"$b.log" || die "compiling zlib's $f.c (see $b.log)"
  done
  emar rcs "$prefix/lib/libz.a" "$b"/*.o || die "archiving zlib"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  touch "$stamp"
}

libraries() {
  mkdir -p "$prefix/include" "$cache/build"
  zlib
  # Configuring with emscripten is slow (every check is a compile): the three chains run side
  # by side.
  local pids=()
  (
    library sdl2 libsdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    library sdl2_mixer libsdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
      -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
      -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF \
      -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF
  ) &
  pids+=($!)
  (
    library freetype freetype freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
      -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON \
      -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  ) &
  pids+=($!)
  (library pugixml pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF) &
  pids+=($!)
  local failed=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" = 0 ] || die "a library did not build (messages above)"
  # Header-only libraries come straight from Debian's packages (copied once, so their times
  # do not make the game build again).
  if [ ! -f "$prefix/.built-headers" ]; then
    cp -r /usr/include/nlohmann /usr/include/stb "$prefix/include/" || die "copying nlohmann and stb"
    touch "$prefix/.built-headers"
  fi
}

# --- the game ---

build() {
  setup
  libraries
  say "building the game into build-web/"
  mkdir -p build-web
  local log=build-web/build.log
  emcmake cmake -S app/web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTOVANI_WEB_PREFIX="$prefix" >"$log" 2>&1 || die "configuring the web build (see $log)"
  cmake --build build-web -j"$jobs" >>"$log" 2>&1 || {
    grep -m20 -E 'error|Error' "$log" >&2 || true
    die "building the game for the web (see $log)"
  }
  say "built build-web/tovani.html"
}

serve() {
  local port=${PORT:-8136}
  say "serving the game at http://localhost:$port/tovani.html (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
}

# --- the browser test ---

# The native program in the usual build folder (configured as scripts/run.sh does if new).
native_build() {
  scripts/setup.sh
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVANI_BENCH=OFF >/dev/null ||
      die "configuring the native build"
  fi
  say "building the native program"
  cmake --build build -j"${TOVANI_NATIVE_JOBS:-4}" --target tovani >/dev/null ||
    die "building the native program"
}

test_web() {
  build
  native_build
  local out=$root/out/web-test
  rm -rf "$out"
  mkdir -p "$out/native" "$out/web"
  local script=$root/app/web/test/title_to_level1.txt
  say "native run of $(basename "$script")"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/tovani --headless --seed 1 \
    --script "$script" --shots "$out/native" --events "$out/native/events.jsonl" ||
    die "the native headless run failed"
  local driver=$cache/driver
  if [ ! -f "$driver/node_modules/playwright-core/package.json" ]; then
    say "installing playwright-core into $driver"
    mkdir -p "$driver"
    (cd "$driver" && npm install --silent --no-audit --no-fund playwright-core@1.66.1 >npm.log 2>&1) ||
      die "npm install playwright-core (see $driver/npm.log)"
  fi
  say "browser run"
  NODE_PATH=$driver/node_modules:$NODE_PATH node app/web/test/browser_test.cjs "$root/build-web" "$script" "$out" ||
    die "the browser test found differences or errors (both runs' shots and events are in $out)"
  say "the browser test passed (shots and events in $out)"
}

case "${1:-}" in
  build) build ;;
  libs) setup && libraries ;;
  serve) build && serve ;;
  test) test_web ;;
  *)
    echo "usage: scripts/web.sh build | serve | test" >&2
    exit 2
    ;;
esac
