#!/usr/bin/env bash
# Installs every Debian 12 package the build, the program and the tests need.
# Non-interactive and idempotent: a second run installs nothing new.
set -euo pipefail

packages=(
  # build, and the format check (scripts/check-format.sh)
  cmake g++ ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-multimedia-dev qt6-translations-l10n
  libgl-dev libvulkan-dev
  # lrelease compiles the English texts at build time (lupdate refreshes them)
  qt6-l10n-tools qt6-tools-dev
  # sound: Qt Multimedia plays through GStreamer
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # Japanese voice (the nitech voice is in contrib)
  open-jtalk open-jtalk-mecab-naist-jdic hts-voice-nitech-jp-atr503-m001
  # English voice: Flite's library and its built-in voices (the program
  # links it; the command-line flite is handy to compare voices)
  flite libflite1 flite1-dev
  # fonts (Noto CJK for names the IPA fonts lack, such as 𠮷), reports and tests
  fonts-ipafont-gothic fonts-noto-cjk poppler-utils sox xvfb xauth sqlite3
  # administrator password hash
  libsodium-dev
  # the database's online backup before maintenance tools change it
  libsqlite3-dev
  # the LAN web view
  qt6-httpserver-dev qt6-websockets-dev
  # the view's address as a QR code, and reading it back in the tests
  libqrencode-dev zbar-tools
  # the live view's browser test
  chromium
  # the Debian package (scripts/package.sh) and its test: CPack's dependency
  # computation, lintian, and the checkers of the menu entry and the metainfo
  dpkg-dev file lintian desktop-file-utils appstream man-db
  # the manual pages: help2man over the programs' --help, in a Japanese
  # locale made from the locales package's sources
  help2man locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The voice package lives in Debian's contrib component.
enable_contrib() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    grep -qE '^Components:.*\bcontrib\b' "$f" || $sudo sed -i -E 's/^(Components:.*\bmain\b.*)$/\1 contrib/' "$f"
  fi
  if [ -f /etc/apt/sources.list ]; then
    $sudo sed -i -E '/^deb .*debian/{/\bcontrib\b/!s/\bmain\b/main contrib/}' /etc/apt/sources.list
  fi
}
enable_contrib

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
