#!/usr/bin/env bash
# Regenerates the committed models (content/assets/models/*.glb) from their Blender scripts.
# Installs Blender and numpy (for its glTF exporter) when they are missing; the game's build
# needs neither, since the models are committed.
#   tools/models/make.sh            every model
#   tools/models/make.sh ghost_girl one of them
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

missing=()
for p in blender python3-numpy; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "models: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for s in "$here"/*.py; do
    n=$(basename "$s" .py)
    [ "$n" = preview ] || [ "$n" = model_kit ] || names+=("$n")
  done
fi
for n in "${names[@]}"; do
  # A script writes NAME.glb, or several NAME_*.glb beside it (person.py: one per person).
  out="$root/content/assets/models/$n.glb"
  echo "models: $n -> ${out#"$root"/}"
  # One thread keeps runs close; the last bits of a few normals still vary from run to run.
  blender -b --factory-startup -t 1 -P "$here/$n.py" -- "$out" 2>&1 | grep -E "^$n:|Error|Traceback" || true
  compgen -G "$root/content/assets/models/$n*.glb" > /dev/null
done
