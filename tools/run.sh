#!/usr/bin/env bash
# Builds Orvanel and opens it on the current X display. Usage: tools/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
need_packages "${BUILD_PACKAGES[@]}" x11-utils
build=${1:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
# Ask the X server before FLTK does: FLTK's own failure is a toolkit message, and a display
# that doesn't answer would leave the viewer hanging.
if [ -z "${DISPLAY:-}" ] || ! timeout 5 xdpyinfo >/dev/null 2>&1; then
  if [ -z "${DISPLAY:-}" ]; then why="DISPLAY is unset"; else why="DISPLAY=$DISPLAY does not answer"; fi
  echo "Orvanel needs an X display: $why." >&2
  exit 1
fi
exec "$build/app/Orvanel"
