#!/bin/bash
# Installs what is missing, builds everything and runs every test.
# Tests run inside a network namespace that has only loopback: the messaging
# library and the XMPP server can reach nothing outside this machine.
#
#   scripts/test.sh [ctest options]
#   scripts/test.sh --asan [ctest options]
#
# --asan builds apart, in build-asan/, with AddressSanitizer and
# UndefinedBehaviorSanitizer (the NY_SANITIZE option) and runs the same
# tests there: any report ends its test as a failure. Leaks inside the
# libraries the program uses, listed in scripts/sanitizer-leaks.supp, are
# known and not reported.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
per_core=4
if [ "${1:-}" = "--asan" ]; then
    shift
    build=build-asan
    # Under the sanitizers a test spends most of its time computing, no
    # longer waiting: one runs per core.
    per_core=1
    export NY_BUILD_DIR="$build" NY_CMAKE_OPTIONS="-DNY_SANITIZE=ON"
    # The tests of a running program preload their hooks ahead of the
    # sanitizer's runtime, which is linked into every executable.
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:verify_asan_link_order=0:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-leaks.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    # libpurple keeps its plug-ins loaded at exit, so that the leak reports
    # can name their functions (and the suppressions match them).
    export PURPLE_LEAKCHECK_HELP=1
fi
bash scripts/setup.sh

if ! unshare -n true 2>/dev/null; then
    echo "test.sh: cannot create a loopback-only network namespace (unshare -n); refusing to run the tests." >&2
    exit 1
fi
exec unshare -n bash -c '
    set -e
    ip link set lo up
    cd "$0"
    # Each test runs once: a test that fails is a fault to find. The tests
    # that talk to the XMPP server run side by side with users of their own.
    # Most of a test'"'"'s time goes to waiting for the server, timers and
    # windows, so four run per core (at most sixteen at once); the sanitizer
    # build runs one per core.
    jobs=$(( $(nproc) * $1 ))
    shift
    [ "$jobs" -gt 16 ] && jobs=16
    ctest --output-on-failure -j "$jobs" "$@"
' "$build" "$per_core" "$@"
