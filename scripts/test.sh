#!/bin/sh
# Builds the release and the sanitizer builds and runs every test in both.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
