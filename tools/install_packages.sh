#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are installed. As root it installs
# the missing ones with apt-get; otherwise it stops and prints the one command to run.
set -euo pipefail

packages=(
  g++ cmake make pkg-config libgtest-dev   # the build and its tests
  libcairo2-dev libfontconfig-dev fonts-dejavu-core   # pictures: SVG, PDF and PNG with real fonts
  libpugixml-dev                           # LandXML
  libgdal-dev                              # elevation grids
  libcgal-dev                              # the benchmark's Delaunay yardstick (benchmarks only)
  librsvg2-bin poppler-utils python3 python3-ezdxf   # real clients the tests read outputs with
  clang libclang-rt-14-dev                 # the fuzz targets
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install_packages: not a Debian system; make sure these are installed: ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q </dev/null
apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
