#!/bin/sh
# Builds the release and makes the pictures of both windows in docs/ from the headless desktop.
set -e
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target tm_screenshot
mkdir -p docs
./build/release/tools/screenshot/tm_screenshot docs
