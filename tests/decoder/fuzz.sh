#!/usr/bin/env bash
# Fuzzes the record reader with libFuzzer, AddressSanitizer and UBSan for
# SECONDS (default 600) on one core, niced:
#   tests/decoder/fuzz.sh [SECONDS]
# New inputs collect in build-fuzz/corpus; a failing input is written to
# build-fuzz/crash-*, and belongs in tests/decoder/corpus once the fault is
# mended. KYTE_FUZZ_FLAGS adds compiler flags, e.g. to look past a known fault:
#   KYTE_FUZZ_FLAGS=-fno-sanitize=float-cast-overflow tests/decoder/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-600}
# Only this script needs clang; the tests replay the corpus with g++.
if ! command -v clang++ >/dev/null || ! dpkg -s libclang-rt-dev >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends clang libclang-rt-dev
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKYTE_LIBFUZZER=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link ${KYTE_FUZZ_FLAGS:-}" \
  >/dev/null
flock /tmp/kyte-build.lock cmake --build build-fuzz --target fuzz_recordreader
mkdir -p build-fuzz/corpus
exec nice -n 10 build-fuzz/tests/decoder/fuzz_recordreader -max_total_time="$secs" -max_len=4096 \
  -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/decoder/corpus
