#!/usr/bin/env bash
# Builds the release configuration and runs the benchmarks (all, or those named).
# The peers the benchmarks compare against are installed first, so that no
# comparison is skipped: vipsthumbnail comes with the Debian packages, the npm
# GEDCOM parser goes into the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

# The npm GEDCOM parser, at a fixed version, under the build folder.
gedbench="$PWD/build/release/gedbench"
read_gedcom_version=0.3.2
if ! command -v npm >/dev/null; then
  echo "Installing: nodejs npm (for the GEDCOM comparison)"
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi
if ! grep -q "\"version\": \"$read_gedcom_version\"" "$gedbench/node_modules/read-gedcom/package.json" 2>/dev/null; then
  mkdir -p "$gedbench"
  npm install --silent --no-audit --no-fund --prefix "$gedbench" "read-gedcom@$read_gedcom_version"
fi
export GEDBENCH_PREFIX="$gedbench"

if (($#)); then
  for b in "$@"; do ./build/release/bench/"$b"; done
else
  for b in ./build/release/bench/*; do [ -x "$b" ] && "$b"; done
fi
