# Shared by the cross builds (web.sh, windows.sh): Debian packages installed once, and Debian's
# source packages unpacked once into a cache and built with CMake for another system. The caller
# defines say, die, $cache, $prefix, $jobs and the array configure (its toolchain's CMake configure
# command and flags).

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

# Installs whichever of the packages named is missing, adding deb-src entries first for the
# suites already in use when apt knows no source packages (apt-get source needs them).
install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  local src=/etc/apt/sources.list.d/tovani-web-src.sources
  local updated=0
  if ! apt-get indextargets 2>/dev/null | grep -q 'Identifier: Sources'; then
    say "adding deb-src entries ($src)"
    local suites
    suites=$(sed -n 's/^Suites: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    "${as_root[@]}" tee "$src" >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${suites:-bookworm bookworm-updates}
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    "${as_root[@]}" apt-get update -qq || die "apt-get update"
    updated=1
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    [ "$updated" = 1 ] || "${as_root[@]}" apt-get update -qq || die "apt-get update"
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null || die "apt-get install ${missing[*]}"
  fi
}

# Unpacks Debian's source package $1 into $cache/src, once; prints the folder, whose name
# starts with $2 and a version.
source_of() {
  local pkg=$1 dir
  mkdir -p "$cache/src"
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source -qq "$pkg" >"$cache/src/$pkg.log" 2>&1) ||
      die "apt-get source $pkg (see $cache/src/$pkg.log)"
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -1)
  fi
  [ -n "$dir" ] || die "no source folder for $pkg"
  echo "$dir"
}

# Builds and installs one library (name, source package, source folder name, then CMake flags)
# into $prefix with "${configure[@]}", unless its stamp is there.
library() {
  local name=$1 pkg=$2 folder=$3
  shift 3
  local stamp=$prefix/.built-$name
  [ -f "$stamp" ] && return 0
  local src
  src=$(source_of "$pkg" "$folder")
  say "building $name from $(basename "$src")"
  local b=$cache/build/$name
  rm -rf "$b"
  mkdir -p "$cache/build"
  "${configure[@]}" -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    "$@" >"$b.log" 2>&1 || die "configuring $name (see $b.log)"
  cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 || die "building $name (see $b.log)"
  cmake --install "$b" >>"$b.log" 2>&1 || die "installing $name (see $b.log)"
  touch "$stamp"
}
