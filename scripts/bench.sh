#!/bin/sh
# Builds the release and runs every benchmark; each prints its figures beside their references.
set -e
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
for b in build/release/bench/bench_*; do
  echo "== ${b##*/}"
  "$b"
done
