#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
# Arguments are passed on, e.g. --data-dir DIR or --port /dev/ttyUSB0.
# With no decoder given and no serial adapter plugged in, a simulated decoder
# times five demo cars in a demo data folder, so there is something to see.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

args=("$@")
given() {
  local a
  for a in "${args[@]}"; do
    case "$a" in "$1" | "$1"=*) return 0 ;; esac
  done
  return 1
}
if ! given --port && ! given --simulate && ! given --replay && ! given --speak &&
  ! compgen -G "/dev/serial/by-id/*" >/dev/null; then
  args+=(--simulate)
  if ! given --data-dir && [ -z "${KYTE_DATA_DIR:-}" ]; then
    args+=(--data-dir "${XDG_DATA_HOME:-$HOME/.local/share}/kyte-practice-demo")
  fi
fi
exec ./build/src/app/kyte-practice "${args[@]}"
