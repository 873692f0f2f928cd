#!/usr/bin/env bash
# Configures and builds the whole suite into build/ (ccache keeps rebuilds short).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVD_ONLY=
cmake --build build --parallel "$(nproc)"
