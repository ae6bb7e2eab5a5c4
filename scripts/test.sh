#!/usr/bin/env bash
# Installs what is missing, checks that the includes keep to the layers (tools/check_includes.py)
# and that every C++ file is as .clang-format has it (tools/check_format.sh),
# builds with warnings as errors, and runs every test (unit tests, scenario scripts, the
# installed and packaged game). Then compiles a Release build with g++ and a build with clang,
# warnings as errors too, so every supported compiler and optimisation level stays
# warning-free.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${HH_BUILD_DIR:-$here/build}
bash "$here/scripts/install-deps.sh"
# The layering first: an include that goes up a layer, or a loop between the engine's folders,
# fails here before anything is compiled.
python3 "$here/tools/check_includes.py" "$here"
# Every C++ file as .clang-format has it (tools/check_format.sh --fix formats them).
bash "$here/tools/check_format.sh" "$here"
HH_SKIP_DEPS=1 bash "$here/scripts/build.sh" -DHH_WERROR=ON
export ALSOFT_DRIVERS=null
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

echo "test: compiling a Release build (g++) into $build-release"
HH_BUILD_DIR="$build-release" HH_SKIP_DEPS=1 bash "$here/scripts/build.sh" \
  -DCMAKE_BUILD_TYPE=Release -DHH_WERROR=ON
echo "test: compiling with clang into $build-clang"
CC=clang CXX=clang++ HH_BUILD_DIR="$build-clang" HH_SKIP_DEPS=1 bash "$here/scripts/build.sh" \
  -DHH_WERROR=ON
