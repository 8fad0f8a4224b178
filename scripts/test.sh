#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds (warnings are
# errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure "$@"
