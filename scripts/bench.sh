#!/usr/bin/env bash
# Builds and runs the benchmarks; they print figures and assert nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release
for bench in build-bench/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench"
done
