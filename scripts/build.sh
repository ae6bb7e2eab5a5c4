#!/usr/bin/env bash
# Installs what is missing and builds everything into build/ (or $HH_BUILD_DIR). Options after
# the script go to cmake (e.g. -DCMAKE_BUILD_TYPE=Release); HH_SKIP_DEPS=1 skips the package
# check when it has just run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${HH_BUILD_DIR:-$here/build}
if [ "${HH_SKIP_DEPS:-0}" != 1 ]; then bash "$here/scripts/install-deps.sh"; fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j "$(nproc)"
