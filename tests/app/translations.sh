#!/usr/bin/env bash
# translations.sh LUPDATE TS FOLDER...: the English of TS is complete and up
# to date for the folders given: lupdate over them, on a
# copy, finds no text without its English and none that is gone.
set -euo pipefail
lupdate=$1
ts=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$ts" "$scratch/kyte_en.ts"
"$lupdate" "$@" -I "$1" -extensions h,cpp -source-language ja -target-language en -locations none \
  -ts "$scratch/kyte_en.ts" >"$scratch/lupdate.log" 2>&1 || { cat "$scratch/lupdate.log"; exit 1; }
cat "$scratch/lupdate.log"
unfinished=$(grep -c 'type="unfinished"' "$scratch/kyte_en.ts" || true)
gone=$(grep -c 'type="vanished"\|type="obsolete"' "$scratch/kyte_en.ts" || true)
echo "unfinished: $unfinished, no longer in the sources: $gone"
if [ "$unfinished" -ne 0 ] || [ "$gone" -ne 0 ]; then
  grep -B2 'type="unfinished"\|type="vanished"\|type="obsolete"' "$scratch/kyte_en.ts" | grep '<source>' || true
  echo "translations/kyte_en.ts is not complete: run lupdate (cmake --build build --target kyte-practice_lupdate) and translate" >&2
  exit 1
fi
