#!/bin/bash
# Installs what is missing, builds and starts Nyvora from its runnable tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --target nyvora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display found; starting under a virtual X server (xvfb-run)."
    exec xvfb-run -a build/run/nyvora "$@"
fi
exec build/run/nyvora "$@"
