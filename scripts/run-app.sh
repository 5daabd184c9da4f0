#!/usr/bin/env bash
# Installs what is missing, builds Quillmere and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Quillmere on a virtual display (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/quillmere "$@"
fi
exec build/bin/quillmere "$@"
