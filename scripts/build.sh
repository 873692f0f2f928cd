#!/usr/bin/env bash
# Builds the suite (ccache keeps rebuilds short; ninja rebuilds only what is out of date).
#   scripts/build.sh             everything, tests and benchmarks included, into build/ (the tests use this)
#   scripts/build.sh --programs  the programs alone, no test or benchmark, into build-programs/ (the main command)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --programs ]]; then
  dir=build-programs testing=OFF
else
  dir=build testing=ON
fi
# Configured once; afterwards ninja reconfigures by itself when a CMakeLists.txt changes.
if [[ ! -f "$dir/build.ninja" ]] || ! grep -q "^BUILD_TESTING:BOOL=$testing\$" "$dir/CMakeCache.txt"; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$testing"
fi
cmake --build "$dir" --parallel "$(nproc)"
