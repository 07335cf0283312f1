#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its tools need: the build, the programs the tests
# call (ip for the link tests' private networks, the readers of PDF, XLS and XML, Xvfb and xdotool for the
# journeys, desktop-file-validate, update-mime-database and xdg-mime with its mimetype for the install
# test), clang for tools/fuzz.sh and git for tools/format.sh and tools/tidy.sh; python3-dev for the Python
# worker, which embeds libpython3.11. Safe to run again.
# tools/check-deps.py (CI, after the build) fails when the build or a test uses a file of a package that neither
# this list nor its dependencies bring; after a change to the list or to a find_package, run ./tools/test.sh on a
# clone alone in a new Debian 12 root too (debootstrap --variant=minbase), as a newcomer's machine would.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libboost-dev libboost-filesystem-dev libboost-iostreams-dev
  libicu-dev rapidjson-dev libpugixml-dev zlib1g-dev libdeflate-dev libfreetype-dev libfontconfig-dev
  libsqlite3-dev sqlite3 libcrypto++-dev libpam0g-dev libpam-wrapper libnss-wrapper
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev fonts-dejavu-core fonts-dejavu-extra
  qt6-qpa-plugins libxkbcommon-x11-0 libxcb-cursor0 xvfb xdotool
  libqt6svg6 xdg-utils
  poppler-utils python3-xlrd python3-olefile python3-pil libreoffice-calc-nogui
  python3-dev python3-numpy python3-scipy python3-matplotlib python3-contourpy locales
  clang-format clang-tidy clang libclang-rt-dev git
  libxml2-utils
  libemf2svg-dev
  iproute2
  desktop-file-utils shared-mime-info libfile-mimeinfo-perl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  run apt-get update
  run apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the tests of texts that must not follow the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  run sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  run locale-gen
fi
