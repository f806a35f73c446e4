#!/bin/sh
# Builds the release and the sanitizer builds and runs every test in both; then builds the fuzz
# targets and runs each briefly, so that a target that stops building or fails at once turns CI red.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
FUZZ_FRESH=1 sh scripts/fuzz.sh 2000
