#!/bin/bash
# Installs what is missing, builds everything and runs every test.
# Tests run inside a network namespace that has only loopback: the messaging
# library and the XMPP server can reach nothing outside this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if ! unshare -n true 2>/dev/null; then
    echo "test.sh: cannot create a loopback-only network namespace (unshare -n); refusing to run the tests." >&2
    exit 1
fi
exec unshare -n bash -c '
    set -e
    ip link set lo up
    cd build
    # The tests share one XMPP server and its few users, so a test can be
    # disturbed by another running at the same moment: a failed test runs
    # once more.
    ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
' bash "$@"
