#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window where a
# display exists, otherwise as the headless demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
game="$root/build/release/metrocop"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi
echo "No display found: running the headless demo."
exec "$game" --headless --frames 600 --trace "$root/build/demo-trace.jsonl" "$@"
