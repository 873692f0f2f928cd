#!/usr/bin/env bash
# Creates a demo installation on embedded Firebird and starts the counter-sale program at its login:
# util writes the connection files, creates the database and brings it to the whole schema; the sale
# program then adds one company, user ADMIN with password 123, salesperson 0001, register 001 and a few
# products (only when the database has no company yet). Running it again keeps what is there.
# Usage: riziza/demo.sh [BUILD_DIR] [INSTALLATION_DIR]
set -euo pipefail
build="${1:-build}"
pasta="${2:-$HOME/vendrino-demo}"
mkdir -p "$pasta"
pasta="$(cd "$pasta" && pwd)"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$pasta/.fblock}"
util="$build/util/util"
riziza="$build/riziza/riziza"
for programa in "$util" "$riziza"; do
  if [[ ! -x "$programa" ]]; then
    echo "Programa não encontrado: $programa (compile com: cmake --build $build --target util riziza)" >&2
    exit 1
  fi
done
"$util" --pasta="$pasta" --configurar-embutido
"$util" --pasta="$pasta" --atualizar
exec "$riziza" --pasta="$pasta" --demo
