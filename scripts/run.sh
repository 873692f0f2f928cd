#!/usr/bin/env bash
# The main job on the embedded default. The first time: installs the packages, builds the programs (no test
# or benchmark) and creates an installation folder with its embedded Firebird database and demo rows. Later
# times: installs or builds only what is missing or out of date and brings the installation up to date without
# resetting it (its INI files keep what the user changed). Then starts the counter sale at its login screen.
# The folder is $VENDRINO_HOME, or ~/vendrino-demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --if-missing
bash scripts/build.sh --programs
exec bash riziza/demo.sh build-programs "${VENDRINO_HOME:-$HOME/vendrino-demo}"
