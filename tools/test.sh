#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice (plain, then under
# AddressSanitizer + UndefinedBehaviorSanitizer with leak checks) and every fuzz target for a
# fixed time. Window tests run on an Xvfb display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}
root=$PWD

# One X server for the window tests of both suites.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
. tests/support/xvfb.sh
mkdir -p build
start_xvfb 24 build/xvfb.log

suite() {  # suite NAME CMAKE-ARGS...
  local name=$1; shift
  echo "=== $name: build"
  cmake -S . -B "build/$name" "$@" >/dev/null
  cmake --build "build/$name" -j"$jobs"
  echo "=== $name: tests"
  local log="build/$name/ctest.log"
  (cd "build/$name" && ctest --output-on-failure -j"$jobs" --timeout 600) | tee "$log"
  # A window test skips itself when X tools are missing; here they were installed, so a skip
  # means something is wrong with the display.
  if grep -q "did not run" "$log"; then echo "=== $name: some tests did not run"; exit 1; fi
}

suite plain -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Every benchmark once, briefly: they must run from a clean clone (figures come from
# tools/bench.sh, not from here).
for b in build/plain/bench/*/*_bench build/plain/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "=== benchmark: $(basename "$b"), one quick pass"
  "$b" --benchmark_min_time=0.01 >"build/plain/$(basename "$b").log" 2>&1 \
    || { tail -n 30 "build/plain/$(basename "$b").log"; exit 1; }
  # A benchmark that lacks its input skips itself with an error but still exits 0.
  if grep -q "ERROR OCCURRED" "build/plain/$(basename "$b").log"; then
    grep "ERROR OCCURRED" "build/plain/$(basename "$b").log"; exit 1
  fi
done
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0 \
  suite sanitize -DCMAKE_BUILD_TYPE=Debug -DORVANEL_SANITIZE=ON -DORVANEL_BENCH=OFF

echo "=== fuzz: build"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_FUZZ=ON >/dev/null
cmake --build build/fuzz -j"$jobs"
for target in build/fuzz/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds=""
  [ -d "fuzz/corpus/$name" ] && seeds="fuzz/corpus/$name"
  echo "=== fuzz: $name for ${fuzz_seconds}s"
  "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" $seeds 2>"build/fuzz/$name.log" || { tail -n 60 "build/fuzz/$name.log"; exit 1; }
  grep -E 'stat::number_of_executed_units' "build/fuzz/$name.log" || true
  rm -rf "$corpus"
done
echo "=== all suites passed"
