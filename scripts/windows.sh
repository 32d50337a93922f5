#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built here and tested under Wine.
#   scripts/windows.sh build       the libraries (once, into the cache) and the game into
#                                  build-windows/ (tovani.exe, its DLLs and the asset pack)
#   scripts/windows.sh installer   builds, then the installer dist/TovaniCare-Setup-<version>.exe
#   scripts/windows.sh libs        only the tools and the libraries (to fill the cache ahead)
#   scripts/windows.sh test        builds both, then plays the game under Wine and compares it
#                                  with the native headless driver; installs, checks and removes
#                                  the installed program
# The libraries (SDL2, SDL2_mixer, FreeType, pugixml) are built from Debian's source packages with
# MinGW-w64, once, into TOVANI_WINDOWS_CACHE (default ~/.cache/tovani-windows), which also holds
# the Wine prefix the test runs in.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${TOVANI_WINDOWS_CACHE:-$HOME/.cache/tovani-windows}
prefix=$cache/prefix
jobs=${TOVANI_WINDOWS_JOBS:-6}
triplet=x86_64-w64-mingw32
toolchain=$root/app/windows/toolchain.cmake
build_dir=$root/build-windows
version=$(sed -n 's/^set(TOVANI_VERSION \([^)]*\))/\1/p' cmake/version.cmake)

say() { echo "windows: $*"; }
die() {
  echo "windows: FAILED: $*" >&2
  exit 1
}

. "$root/scripts/lib/debian_sources.sh"

# --- the tools ---

setup() {
  local packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine
    wine64 nsis dpkg-dev cmake ninja-build libstb-dev nlohmann-json3-dev python3 python3-pil
    xvfb)
  install_packages "${packages[@]}"
}

# --- the libraries, once ---

# The libraries are built with this toolchain (library() in scripts/lib/debian_sources.sh).
configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTOVANI_WINDOWS_PREFIX="$prefix")

libraries() {
  mkdir -p "$prefix/include" "$cache/build"
  # SDL2 and SDL2_mixer are DLLs beside the program, as SDL's own Windows builds ship them;
  # FreeType and pugixml are linked in.
  local pids=()
  (
    library sdl2 libsdl2 libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
    library sdl2_mixer libsdl2-mixer libsdl2-mixer -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_SAMPLES=OFF \
      -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON \
      -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OGG=OFF \
      -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
      -DSDL2MIXER_CMD=OFF
  ) &
  pids+=($!)
  (
    library freetype freetype freetype -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
      -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include" \
      -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  ) &
  pids+=($!)
  (library pugixml pugixml pugixml -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF) &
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
  say "building the game into build-windows/"
  mkdir -p "$build_dir"
  local log=$build_dir/build.log
  cmake -S app/windows -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTOVANI_WINDOWS_PREFIX="$prefix" >"$log" 2>&1 ||
    die "configuring the Windows build (see $log)"
  cmake --build "$build_dir" -j"$jobs" >>"$log" 2>&1 || {
    grep -m20 -E 'error|Error' "$log" >&2 || true
    die "building the game for Windows (see $log)"
  }
  say "built build-windows/tovani.exe"
}

installer() {
  build
  mkdir -p dist
  local out=$root/dist/TovaniCare-Setup-$version.exe log=$build_dir/installer.log
  # Compressing the pack takes a while: the installer is made again only when what it holds changed.
  if [ -f "$out" ] && [ -z "$(find "$build_dir/tovani.exe" "$build_dir"/*.dll "$build_dir/tovani.ico" \
    "$build_dir/assets" app/windows/installer.nsi cmake/version.cmake -newer "$out" -print -quit)" ]; then
    say "dist/$(basename "$out") is up to date"
    return 0
  fi
  say "making $(basename "$out")"
  makensis -V2 -DVERSION="$version" -DSTAGE="$build_dir" -DOUTFILE="$out" \
    app/windows/installer.nsi >"$log" 2>&1 || {
    tail -20 "$log" >&2
    die "makensis (see $log)"
  }
  say "built dist/$(basename "$out")"
}

# --- under Wine ---

# Wine's own prefix in the cache, made once; no display, no console pop-ups, no Mono or Gecko
# downloads (the game needs neither).
wine_env() {
  export WINEPREFIX=$cache/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wine_loader=/usr/lib/wine/wine64
  [ -x "$wine_loader" ] || die "no Wine loader at $wine_loader"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "making the Wine prefix $WINEPREFIX"
    DISPLAY= "$wine_loader" wineboot --init >/dev/null 2>&1 || die "wineboot --init"
    /usr/lib/wine/wineserver -w
  fi
}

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

test_windows() {
  installer
  native_build
  wine_env
  local out=$root/out/windows-test
  rm -rf "$out"
  mkdir -p "$out"
  say "playing the game natively and under Wine"
  /usr/bin/python3 app/windows/test/windows_test.py --root "$root" --out "$out" \
    --native "$root/build/tovani" --exe "$build_dir/tovani.exe" --wine "$wine_loader" \
    --installer "$root/dist/TovaniCare-Setup-$version.exe" --version "$version"
}

case "${1:-}" in
  build) build ;;
  libs) setup && libraries ;;
  installer) installer ;;
  test) test_windows ;;
  *)
    echo "usage: scripts/windows.sh build | installer | libs | test" >&2
    exit 2
    ;;
esac
