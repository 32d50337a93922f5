#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the asset tools need (once).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev zlib1g-dev libdeflate-dev
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libstb-dev
  nlohmann-json3-dev libpugixml-dev libgtest-dev libbenchmark-dev fonts-comfortaa
  default-jdk-headless
  # the asset tools and the pack's checks: drawing, encoding, the voice, the soundfont, speech and text recognition
  python3-pil lame sox libsox-fmt-mp3 festival festvox-us-slt-hts fluidsynth fluid-soundfont-gm
  pocketsphinx pocketsphinx-en-us tesseract-ocr tesseract-ocr-eng wamerican
  # the real window's test: a display server, a window manager and a way to drive them
  xvfb openbox xdotool x11-utils
  # the Debian package and its checks
  dpkg-dev fakeroot file lintian desktop-file-utils appstream help2man
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
