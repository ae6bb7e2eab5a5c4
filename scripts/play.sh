#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
exec "${HH_BUILD_DIR:-$here/build}/app/hollowhouse" "$@"
