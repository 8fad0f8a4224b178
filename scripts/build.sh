#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info; warnings are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYTE_DEV=ON >/dev/null
if ! flock -n /tmp/kyte-build.lock true; then
  echo "Another build is running on this machine; waiting for it to finish..." >&2
fi
flock /tmp/kyte-build.lock cmake --build build -j"$jobs"
