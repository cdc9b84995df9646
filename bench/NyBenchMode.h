#pragma once

// Shared by every benchmark: the quick mode and the closing verdict.
//
// With NY_BENCH_QUICK=1 in its environment a benchmark measures its smallest
// size once (one run, one round), every kind of measurement it makes, so
// that continuous integration can check that it still reaches its end; where
// that size still takes long, quick mode has a smaller one of its own and
// waits less around each measurement. The figures of a quick run say little.
// Every benchmark ends with one line "targets: met", "targets: not met" or,
// for one that only prints figures, "targets: none".

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace NyBench {

inline bool quick()
{
    const char* value = std::getenv("NY_BENCH_QUICK");
    return value && *value && std::strcmp(value, "0") != 0;
}

// The number of runs or rounds: one in quick mode, else the given number.
inline int runsOr(int runs)
{
    return quick() ? 1 : runs;
}

inline void printVerdict(bool met)
{
    std::printf("targets: %s\n", met ? "met" : "not met");
    std::fflush(stdout);
}

inline void printNoTarget()
{
    std::printf("targets: none\n");
    std::fflush(stdout);
}

}
