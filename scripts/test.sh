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
repeat="--repeat until-pass:2"
if [ "${1:-}" = "--asan" ]; then
    shift
    build=build-asan
    # A sanitizer report is a fault to find, never retried away.
    repeat=""
    export NY_BUILD_DIR="$build" NY_CMAKE_OPTIONS="-DNY_SANITIZE=ON"
    # The tests of a running program preload their hooks ahead of the
    # sanitizer's runtime, which is linked into every executable.
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:verify_asan_link_order=0"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-leaks.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fi
bash scripts/setup.sh

if ! unshare -n true 2>/dev/null; then
    echo "test.sh: cannot create a loopback-only network namespace (unshare -n); refusing to run the tests." >&2
    exit 1
fi
export NY_REPEAT="$repeat"
exec unshare -n bash -c '
    set -e
    ip link set lo up
    cd "$0"
    # The tests share one XMPP server and its few users, so a test can be
    # disturbed by another running at the same moment: a failed test runs
    # once more (not under the sanitizers).
    # shellcheck disable=SC2086
    ctest --output-on-failure -j "$(nproc)" $NY_REPEAT "$@"
' "$build" "$@"
