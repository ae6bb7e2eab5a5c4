#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes of it under the
# repository's .clang-format, naming each such file. `tools/check_format.sh --fix` formats them.
#   check_format.sh [--fix] [REPO]
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
repo=${1:-$(cd "$(dirname "$0")/.." && pwd)}
command -v clang-format > /dev/null || {
  echo "check_format: needs clang-format (scripts/install-deps.sh)" >&2
  exit 2
}
cd "$repo"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "$fix" -eq 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# The files are checked side by side; each that differs is named on a line of its own.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" > /dev/null 2>&1 || echo "$1"' _ {} |
  sort)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check_format: ${#bad[@]} file(s) differ from .clang-format (tools/check_format.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files as .clang-format has them"
