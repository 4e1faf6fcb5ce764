#!/usr/bin/env bash
# Runs the benchmarks from the release build. --once runs every benchmark for a
# single iteration (CI keeps them compiling and working without timing them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ -x "$root/build/release/metro_bench" ]] || "$root/scripts/build.sh" release
if [[ "${1:-}" == "--once" ]]; then
  "$root/build/release/metro_bench" --benchmark_min_time=0 --benchmark_repetitions=1 >/dev/null
  echo "benchmarks: each ran once"
else
  "$root/build/release/metro_bench" "$@"
fi
