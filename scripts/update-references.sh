#!/bin/sh
# Rewrites the reference screenshots of both windows (tests/skinlook/reference/) from the current
# look. Run it when the look is meant to change, and review the new pictures before committing.
#
# usage: scripts/update-references.sh [build-dir]   (default: build/debug)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
cmake --build "$build" --target skinlook_windows_test
TM_UPDATE_REFERENCES=1 "$build/tests/skinlook/skinlook_windows_test" --gtest_filter='SkinnedWindows.ReferenceScreenshots'
ls -l "$root/tests/skinlook/reference"
