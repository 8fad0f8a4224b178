#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
# Arguments are passed on, e.g. --data-dir DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/src/app/kyte-practice "$@"
