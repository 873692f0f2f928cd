#!/usr/bin/env bash
# Prepares a demo installation on embedded Firebird and starts the counter-sale program at its login. A new
# folder gets its connection files and database from util; an existing one keeps its files as they are. util
# brings the database to the whole schema when util changed since the last update; the sale program then adds
# the demo rows that are missing (company, user ADMIN with password 123, salesperson 0001, register 001, the
# walk-in customer, products, payment forms) and never replaces what is there.
# Usage: riziza/demo.sh [BUILD_DIR] [INSTALLATION_DIR]
set -euo pipefail
build="${1:-build}"
pasta="${2:-$HOME/vendrino-demo}"
mkdir -p "$pasta"
pasta="$(cd "$pasta" && pwd)"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$pasta/.fblock}"
util="$build/util/util"
for programa in "$util" "$build/riziza/riziza"; do
  if [[ ! -x "$programa" ]]; then
    echo "Programa não encontrado: $programa (compile com: cmake --build $build --target util riziza)" >&2
    exit 1
  fi
done
if [[ ! -f "$pasta/ConfigBanco.ini" ]]; then
  "$util" --pasta="$pasta" --configurar-embutido
fi
# The stamp is touched after an update that succeeded; a util built later may bring new tables.
carimbo="$pasta/.atualizado-pelo-util"
if [[ ! -f "$carimbo" || "$util" -nt "$carimbo" ]]; then
  "$util" --pasta="$pasta" --atualizar
  touch "$carimbo"
fi
exec bash "$(dirname "$0")/../scripts/start.sh" "$build" "$pasta" --demo
