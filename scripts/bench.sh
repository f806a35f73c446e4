#!/bin/sh
# Builds the release and runs every benchmark; each prints its figures beside their references.
set -e
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
for b in $(find build/release/bench -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== ${b##*/}"
  "$b"
done
