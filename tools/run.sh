#!/usr/bin/env bash
# Builds Orvanel and opens it. Usage: tools/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
need_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
build=${1:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ -x "$build/app/Orvanel" ]; then
  exec "$build/app/Orvanel"
else
  echo "Everything built; the viewer Orvanel is not there yet."
fi
