#!/usr/bin/env bash
# Installs what is missing, builds a release in ./build-package and makes the
# Debian package kyte-practice_VERSION_ARCH.deb here with CPack:
#   sudo apt install ./kyte-practice_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Built as Debian builds its packages: fortified, stack-protected, read-only
# relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
if ! flock -n /tmp/kyte-build.lock true; then
  echo "Another build is running on this machine; waiting for it to finish..." >&2
fi
# Only what the package holds; the tests and benchmarks are not built.
flock /tmp/kyte-build.lock cmake --build build-package -j"$jobs" --target kyte-practice kyte-decoder-sim \
  kyte-practice-manpage kyte-decoder-sim-manpage
rm -rf build-package/deb
cpack --config build-package/CPackConfig.cmake -B "$PWD/build-package/deb"
deb=$(ls build-package/deb/kyte-practice_*.deb)
rm -f kyte-practice_*.deb
mv "$deb" .
echo "Written: $PWD/$(basename "$deb")"
echo "Install: sudo apt install ./$(basename "$deb")"
