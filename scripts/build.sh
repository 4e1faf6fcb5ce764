#!/usr/bin/env bash
# Configures and builds one flavour: build.sh release|asan
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
# Let ccache share results between clones of the repository in different folders.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DMETRO_SANITIZE=ON) ;;
  *) echo "unknown build flavour: $flavour" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$flavour" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/build/$flavour"
