#!/usr/bin/env bash
# Starts the counter sale on an installation made by the main command, with no check, install or build.
# Usage: scripts/start.sh [BUILD_DIR] [INSTALLATION_DIR] [riziza options...]
# Defaults: build-programs and $VENDRINO_HOME, or ~/vendrino-demo.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-programs}"
pasta="${2:-${VENDRINO_HOME:-$HOME/vendrino-demo}}"
shift $(($# < 2 ? $# : 2))
riziza="$build/riziza/riziza"
if [[ ! -x "$riziza" ]]; then
  echo "Programa não encontrado: $riziza (prepare com: bash scripts/run.sh)" >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Sem tela gráfica: o programa de venda abre sem janela visível (QT_QPA_PLATFORM=offscreen)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$pasta/.fblock}"
exec "$riziza" --pasta="$pasta" "$@"
