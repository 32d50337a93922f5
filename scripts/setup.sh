#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the asset tools need (once).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev zlib1g-dev libdeflate-dev
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libstb-dev
  nlohmann-json3-dev libpugixml-dev libgtest-dev libbenchmark-dev fonts-comfortaa
  default-jdk-headless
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
