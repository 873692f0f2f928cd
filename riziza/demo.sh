#!/usr/bin/env bash
# Creates a demo installation on embedded Firebird (one company, user ADMIN with password 123,
# salesperson 0001, a few products) and starts the counter-sale program on it.
# Usage: riziza/demo.sh [BUILD_DIR] [INSTALLATION_DIR]
set -euo pipefail
build="${1:-build}"
pasta="${2:-$HOME/vendrino-demo}"
mkdir -p "$pasta"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$pasta/.fblock}"
exec "$build/riziza/riziza" --pasta="$pasta" --demo
