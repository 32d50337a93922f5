#!/usr/bin/env bash
# The Debian package.
#   scripts/package.sh deb    builds dist/tovani-care_<version>_<arch>.deb (in build-deb/)
#   scripts/package.sh test   builds it, then checks it: the desktop entry, the AppStream data,
#                             lintian, the unpacked tree playing the demo from outside the source
#                             folder, and apt resolving its dependencies. As root on a machine
#                             where tovani-care is not installed (a fresh CI machine) it also
#                             installs it for real, plays it and purges it, checking nothing is
#                             left behind; TOVANI_INSTALL_TEST=0 skips that part.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-deb
dist=$root/dist
package="tovani-care"
jobs=${TOVANI_PACKAGE_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

say() { echo "package: $*"; }
die() {
  echo "package: FAILED: $*" >&2
  exit 1
}

version() {
  sed -n 's/^set(TOVANI_VERSION \([^)]*\))/\1/p' cmake/version.cmake
}

deb_file() {
  echo "$dist/${package}_$(version)_$(dpkg --print-architecture).deb"
}

# --- building ---

build_deb() {
  # Debian's build flags (hardening, reproducible paths); the pack the program falls back on is
  # the installed one, so nothing of the build machine's folders is built in.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVANI_PACKAGE=ON \
    -DTOVANI_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DTOVANI_BUILTIN_ASSETS=/usr/share/$package/assets \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  # Only the program and the package's files: the tests are built and run by scripts/test.sh.
  cmake --build "$build" -j"$jobs" --target tovani package_files
  rm -rf "$build/cpack"
  (cd "$build" && cpack -G DEB -B "$build/cpack" >/dev/null)
  mkdir -p "$dist"
  local out
  out=$(deb_file)
  cp "$build/cpack/$(basename "$out")" "$out"
  say "built $out"
}

# --- checking ---

# Plays the program found in $1 from the folder $2 (outside the source tree): the asset check must
# pass on the pack at $3, and the demo must play to bedtime from it.
check_plays() {
  local tovani=$1 workdir=$2 pack=$3
  local report
  report=$(cd "$workdir" && "$tovani" --check-assets) || die "$tovani --check-assets: $report"
  grep -qF "assets in $pack: 0 missing, 0 unreadable" <<<"$report" ||
    die "$tovani checked another pack than $pack: $report"
  (cd "$workdir" && "$tovani" --headless --demo --events events.jsonl >/dev/null) ||
    die "$tovani --headless --demo failed"
  grep -q '"event":"scene".*"name":"SleepingView".*"phase":"start"' "$workdir/events.jsonl" ||
    die "the demo did not reach bedtime"
  [ -f "$workdir/out/shots/11_sleeping_06_asleep.png" ] || die "the demo's last shot is missing"
  if grep '"event":"log"' "$workdir/events.jsonl" | grep -E 'missing|cannot|not found'; then
    die "the demo could not read parts of its pack"
  fi
  say "$tovani checks its pack and plays the demo to bedtime"
}

check_files() {
  local tree=$1
  desktop-file-validate "$tree"/usr/share/applications/*.desktop
  appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
  say "the desktop entry and the AppStream data are valid"
  local binary=$tree/usr/games/tovani
  file "$binary" | grep -q ', stripped' || die "usr/games/tovani is not stripped"
  for size in 48 64 128 192 256 512; do
    [ -f "$tree/usr/share/icons/hicolor/${size}x$size/apps/tovani-care.png" ] ||
      die "no ${size}x$size icon"
  done
  zcat "$tree/usr/share/man/man6/tovani.6.gz" | grep -q -- '--check-assets' ||
    die "the manual page does not document the flags"
}

check_lintian() {
  lintian --fail-on error --tag-display-limit 0 "$1" || die "lintian reports errors"
  say "lintian reports no errors"
}

# The packages apt would install along with ours (none where the setup has run).
simulate_install() {
  local plan
  plan=$(apt-get install --simulate -o Debug::NoLocking=1 "$1" 2>&1) || die "apt cannot install it: $plan"
  grep -q "^Inst $package " <<<"$plan" || die "apt would not install $package: $plan"
  sed -n 's/^Inst \([^ ]*\) .*/\1/p' <<<"$plan" | grep -vx "$package" || true
}

# As root on a machine without the package: install, play, purge, and nothing may remain.
install_for_real() {
  local deb=$1 extra=$2 workdir=$3
  local apt=(apt-get -y -qq -o DPkg::Lock::Timeout=300)
  say "root on a machine without $package: installing it for real, then purging it"
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >/dev/null
  dpkg-query -L "$package" >"$workdir/installed-files"
  mkdir -p "$workdir/installed"
  local played=yes
  (check_plays /usr/games/tovani "$workdir/installed" "/usr/share/$package/assets") || played=no
  # Purged even when it did not play, so a failed check leaves nothing installed either.
  # shellcheck disable=SC2086 # one package name a word
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge "$package" $extra >/dev/null
  [ "$played" = yes ] || die "the installed package does not play (it is purged again)"
  if dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.[^n]'; then
    die "$package is still known to dpkg after the purge"
  fi
  local left=()
  while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then left+=("$path"); fi
  done <"$workdir/installed-files"
  for folder in "/usr/share/$package" "/usr/share/doc/$package"; do
    if [ -e "$folder" ]; then left+=("$folder"); fi
  done
  [ ${#left[@]} -eq 0 ] || die "left behind after the purge: ${left[*]}"
  say "installed, played and purged: nothing left behind"
}

test_deb() {
  build_deb
  local deb work
  deb=$(deb_file)
  work=$(mktemp -d /tmp/tovani-package.XXXXXX)
  # shellcheck disable=SC2064 # the folder is fixed now
  trap "rm -rf '$work'" EXIT
  dpkg-deb -x "$deb" "$work/root"
  check_files "$work/root"
  check_lintian "$deb"
  mkdir -p "$work/play"
  check_plays "$work/root/usr/games/tovani" "$work/play" "$work/root/usr/share/$package/assets"
  local extra
  extra=$(simulate_install "$deb")
  say "apt resolves its dependencies${extra:+ (it would also install: ${extra//$'\n'/ })}"

  if [ "$(id -u)" -ne 0 ]; then
    say "not root: the real install is left out"
  elif dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.[^n]'; then
    say "$package is installed here already: the real install is left out"
  elif [ "${TOVANI_INSTALL_TEST:-1}" = 0 ]; then
    say "TOVANI_INSTALL_TEST=0: the real install is left out"
  else
    install_for_real "$deb" "$extra" "$work"
  fi
  say "all checks passed"
}

case "${1:-}" in
  deb) build_deb ;;
  test) test_deb ;;
  *)
    echo "usage: scripts/package.sh deb|test" >&2
    exit 2
    ;;
esac
