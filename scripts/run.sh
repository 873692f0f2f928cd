#!/usr/bin/env bash
# The main job on the embedded default: installs the packages, builds, creates (or brings up to date) an
# installation folder with its embedded Firebird database and demo rows, and starts the counter sale at
# its login screen. The folder is $VENDRINO_HOME, or ~/vendrino-demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Sem tela gráfica: o programa de venda abre sem janela visível (QT_QPA_PLATFORM=offscreen)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec bash riziza/demo.sh build "${VENDRINO_HOME:-$HOME/vendrino-demo}"
