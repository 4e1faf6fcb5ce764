#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window where a
# display exists, otherwise as the headless demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
game="$root/build/release/metrocop"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  # The game opens on the loading screen, which leads into the main menu.
  exec "$game" --scene LoadingScene "$@"
fi
echo "No display found: running the headless demo (the stand-in player in the city, traced to build/demo-trace.jsonl)."
exec "$game" --headless --scene 5 --frames 600 --trace "$root/build/demo-trace.jsonl" "$@"
