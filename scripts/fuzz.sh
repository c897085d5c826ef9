#!/usr/bin/env bash
# Builds the libFuzzer target over the service's answer decoders with clang
# (into build-fuzz/) and runs it for a fixed time, 30 seconds unless told:
#   ./scripts/fuzz.sh [seconds] [extra libFuzzer flags...]
# New inputs go to a scratch copy of the corpus, never into fuzz/corpus;
# a crash leaves its input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-30}"
shift || true

# clang 14 cannot compile the coroutine headers with debug info, hence
# Release; the sanitizers come from VELIRA_SANITIZE. The fuzzer compiles a
# handful of files: precompiled headers would cost more than they save.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DVELIRA_FUZZ=ON -DVELIRA_SANITIZE=ON -DVELIRA_BUILD_TESTS=OFF -DVELIRA_BUILD_BENCHMARKS=OFF \
  -DVELIRA_PRECOMPILE_HEADERS=OFF >/dev/null
cmake --build build-fuzz -j2 --target fuzz_decoders

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/
mkdir -p build-fuzz/findings
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build-fuzz/fuzz/fuzz_decoders -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 "$@" "$corpus"
