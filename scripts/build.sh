#!/usr/bin/env bash
# Configures and builds the project (application, tests, benchmarks) into
# build/ unless another folder is given. Extra CMake arguments follow it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
shift || true
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD_DIR" -j2
