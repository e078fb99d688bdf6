#!/usr/bin/env bash
# Builds every benchmark (optimised) and runs each one. Usage: tools/bench.sh [benchmark flags]
# Flags go to every benchmark, e.g. --benchmark_min_time=0.05 for a quick pass.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
need_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev
build=build/bench
# The level and viewer benchmarks use the tests' level writer, so the tests are configured too.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=ON -DORVANEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_level d3d8_bench bench_dx bench_scene bench_app
for b in level/bench_level d3d8/d3d8_bench dx/bench_dx scene/bench_scene app/bench_app; do
  echo "=== $b"
  "$build/bench/$b" "$@"
done
