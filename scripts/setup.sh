#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the demo and the
# benchmarks need. Safe to run again.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates openssl
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev libqt6pdfwidgets6
  qt6-qpa-plugins libqt6svg6
  # Read-aloud: Qt TextToSpeech with its speech-dispatcher plugin and the
  # espeak-ng voices (Portuguese among them). Debian's qt6-speech-dev omits
  # the QmlIntegration header its public header includes, which comes with
  # qt6-declarative-dev.
  qt6-speech-dev qt6-speech-speechd-plugin qt6-declarative-dev
  speech-dispatcher speech-dispatcher-espeak-ng
  qcoro-qt6-dev nlohmann-json3-dev qtkeychain-qt6-dev
  libcpp-httplib-dev libssl-dev libbenchmark-dev
  # The book's own links: Qt's PDF module has no public way to them.
  libqpdf-dev
  libgl-dev libxkbcommon-dev
  dbus dbus-x11 gnome-keyring libsecret-1-0
  xvfb xauth x11-utils scrot xdotool
  fonts-dejavu-core fonts-liberation2 fonts-crosextra-caladea
  clang libclang-rt-14-dev
  # A linker several times faster than ld's: a build links about a hundred
  # programs.
  mold
  # Qt Test's watchdog prints a hung test's stacks with gdb.
  gdb
  # The package's checks (scripts/package.sh --check, and the launcher and
  # AppStream tests of the suite): Debian's and the software centres' own
  # validators, and a fresh Debian 12 root to install the package into.
  lintian appstream desktop-file-utils debootstrap
  # The tests' screen-reader ear switches accessibility on the way a screen
  # reader's arrival does, through Qt's platform interface.
  qt6-base-private-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
