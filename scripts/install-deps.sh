#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run.
# With --if-missing it asks dpkg first and calls apt-get only when a package is not installed yet.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite libgl-dev
  # Qt's own texts (standard buttons, dialogs) in Portuguese.
  qt6-translations-l10n
  firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-common
  sqlite3 libsqlite3-dev
  libxml2-dev libxml2-utils libxslt1-dev libxmlsec1-dev libxmlsec1-openssl xmlsec1
  libssl-dev openssl zlib1g-dev libcurl4-openssl-dev libqrencode-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # The fuzz targets of the NF-e document layer are built with clang's libFuzzer (.ci/fuzz).
  clang libclang-rt-14-dev
  # The data layer tests server mode against a private Firebird server it starts on 127.0.0.1.
  firebird3.0-server
  # Certificates on hardware tokens: PKCS#11 headers and OpenSSL's PKCS#11 engine; SoftHSM and
  # pkcs11-tool stand in for a token in the tests.
  libp11-kit-dev libengine-pkcs11-openssl softhsm2 opensc
  # Report prints: the fonts embedded in PDFs; the tests read PDFs back (pdftotext, pdfinfo) and decode
  # drawn bar codes and QR codes (zbarimg).
  fonts-dejavu-core poppler-utils zbar-tools
)
if [[ "${1:-}" == --if-missing ]]; then
  missing=()
  for p in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]]; then missing+=("$p"); fi
  done
  if ((${#missing[@]} == 0)); then exit 0; fi
  echo "Instalando pacotes que faltam: ${missing[*]}" >&2
fi
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${packages[@]}"
