#!/usr/bin/env bash
# Builds every benchmark (optimised) and runs each one. Usage: tools/bench.sh [benchmark flags]
# Flags go to every benchmark, e.g. --benchmark_min_time=0.05 for a quick pass.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build=build/bench
# The level and viewer benchmarks use the tests' level writer, so the tests are configured too.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=ON -DORVANEL_BENCH=ON >/dev/null
targets=(bench_level d3d8_bench bench_dx bench_scene bench_app)
# Where they are configured (Mesa's files installed, the earlier programs built); grep reads
# the whole list, since a closed pipe would fail under pipefail.
for t in d3d8_mesa_bench bench_reopen_0624 bench_reopen_0618; do
  if cmake --build "$build" --target help | grep -w "$t" >/dev/null; then targets+=("$t"); fi
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
run() {
  echo "=== $1"
  "$build/bench/$1" "${@:2}"
}
run level/bench_level "$@"
run d3d8/d3d8_bench "$@"
if [ -x "$build/bench/d3d8/d3d8_mesa_bench" ]; then run d3d8/d3d8_mesa_bench "$@"; fi
run dx/bench_dx "$@"
run scene/bench_scene "$@"
# The reopen's resident set is measured from a fresh process: what the other benchmarks leave
# on the heap would raise its baseline.
run app/bench_app --benchmark_filter=-Reopen "$@"
run app/bench_app --benchmark_filter=Reopen "$@"
for b in 0624 0618; do
  if [ -x "$build/bench/app/bench_reopen_$b" ]; then run "app/bench_reopen_$b" "$@"; fi
done
