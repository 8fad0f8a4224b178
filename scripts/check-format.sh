#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says;
# prints the deviations and fails when there are any. `clang-format -i FILE`
# mends a file. Tables that read better by hand sit between
# `// clang-format off` and `// clang-format on`.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "Formatting differs from .clang-format in the files above (clang-format -i FILE mends one)." >&2
  exit 1
fi
