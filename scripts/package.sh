#!/usr/bin/env bash
# Builds the program with warnings as errors and makes its package in
# out/package/: a Debian package here (cpack -G DEB), an NSIS installer on
# Windows (see README, "Windows build"). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIRA_WERROR=ON "$@"
cmake --build "$BUILD_DIR" -j2 --target velira-leitor
OUT_DIR="$PWD/out/package"
mkdir -p "$OUT_DIR"
(cd "$BUILD_DIR" && cpack -B "$OUT_DIR")
ls -l out/package/*.deb 2>/dev/null || true
