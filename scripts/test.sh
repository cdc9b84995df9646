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
    # Each test runs once: a test that fails is a fault to find. The tests
    # that talk to the XMPP server run side by side with users of their own.
    ctest --output-on-failure -j "$(nproc)" "$@"
' bash "$@"
