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
echo "No display found: running the headless demo (the police officer walks, runs, jumps and rolls through the city on a script, traced to build/demo-trace.jsonl)."
exec "$game" --headless --scene 5 --frames 900 --script "$root/assets/scripts/city_walk.jsonl" \
  --trace "$root/build/demo-trace.jsonl" "$@"
