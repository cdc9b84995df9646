#!/bin/bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs one
# of them, or all, for the given number of seconds each.
#   scripts/fuzz.sh <name|all> <seconds> [jobs]
# <name> is the part after "fuzz_" (sanitizer, html_parser, smileys, ...).
# The seeds of fuzz/corpus/<name>/ are read, never written: inputs found to
# be new go to build-fuzz/corpus/<name>/, crashes and slow inputs to
# build-fuzz/findings/<name>/.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <name|all> <seconds> [jobs]" >&2
    exit 2
fi
target=$1
seconds=$2
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
# The largest input: a stanza of a real server's usual limit.
maxLength=262144

compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
    echo "clang is missing: apt-get install clang-14 libclang-rt-14-dev" >&2
    exit 1
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
        ${CCACHE_DIR:+-DCMAKE_CXX_COMPILER_LAUNCHER=ccache}
fi
cmake --build "$build" --target fuzz -j "${NY_BUILD_JOBS:-4}"

if [ "$target" = all ]; then
    names=$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
else
    names=$target
fi

status=0
for name in $names; do
    if [ ! -x "$build/fuzz_$name" ]; then
        echo "no fuzz target fuzz_$name" >&2
        exit 2
    fi
    corpus=$build/corpus/$name
    findings=$build/findings/$name
    mkdir -p "$corpus" "$findings"
    # Inputs of a real stanza's size too, not only short ones: each seed
    # also comes repeated to 64 KB and to 256 KB, the largest input taken.
    for seed in "$root/fuzz/corpus/$name"/*; do
        for size in 65536 $maxLength; do
            big=$corpus/$(basename "$seed").$size
            [ -s "$big" ] && continue
            cp "$seed" "$big"
            while [ "$(stat -c %s "$big")" -lt "$size" ]; do
                cat "$big" "$big" > "$big.next" && mv "$big.next" "$big"
            done
            truncate -s "$size" "$big"
        done
    done
    echo "== fuzz_$name for ${seconds}s, $jobs job(s)"
    # -timeout catches an input that hangs; the targets themselves end the
    # run on an input that takes more than 100 ms of processor time.
    (cd "$findings" && "$build/fuzz_$name" -max_total_time="$seconds" -timeout=5 -report_slow_units=1 \
        -max_len="$maxLength" \
        -jobs="$jobs" -workers="$jobs" -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$root/fuzz/corpus/$name") || status=1
done
exit $status
