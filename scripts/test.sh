#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit tests and scenario scripts).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${HH_BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
export ALSOFT_DRIVERS=null
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
