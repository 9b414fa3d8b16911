#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the screenshot tests under xvfb-run on
# Mesa's software renderer), then the unit tests again under the address and undefined-behaviour
# sanitizers (ZD_SKIP_SANITIZE=1 skips that pass; the whole-match tests, label "match", run only
# in the first pass).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs" --timeout 600

if [ "${ZD_SKIP_SANITIZE:-}" = "" ]; then
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs" --timeout 900
fi
