#!/usr/bin/env bash
# Installs what is missing, builds the game twice (release, and with Address- and
# UndefinedBehaviorSanitizer) and runs every test in both, plus each benchmark once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" release
ctest --test-dir "$root/build/release" -j"$jobs" --output-on-failure
"$root/scripts/bench.sh" --once
"$root/scripts/build.sh" asan
ctest --test-dir "$root/build/asan" -j"$jobs" --output-on-failure
