#include "contacts/coverflow/NyCoverFlowFixedPoint.h"

namespace {

// floor(1024 * sin(2 * pi * (16 * i + 0.5) / 1024)) for i = 0 to 64, written
// out so that no library's sine decides a rounding.
const int sineTable[65] = {
    3,    103,  202,  300,  394,  485,  571,  652,  726,  793,  853,  904,  947,  980,  1004,  1019,  1023,
    1018, 1003, 978,  944,  901,  849,  789,  721,  647,  566,  479,  388,  294,  196,  97,   -4,
    -104, -203, -301, -395, -486, -572, -653, -727, -794, -854, -905, -948, -981, -1005, -1020, -1024,
    -1019, -1004, -979, -945, -902, -850, -790, -722, -648, -567, -480, -389, -295, -197, -98,  3,
};

}

int flowSinTable(int i)
{
    return (i >= 0 && i <= 64) ? sineTable[i] : 0;
}

int flowSin(int angle)
{
    // The low ten bits of a two's-complement angle are its place in one turn,
    // negative angles included.
    const int a = angle & 1023;
    const int i = a >> 4;
    return sineTable[i] + (sineTable[i + 1] - sineTable[i]) * (a - 16 * i) / 16;
}

int flowCos(int angle)
{
    return flowSin(angle + 256);
}

int flowMul(qint64 a, qint64 b)
{
    return int((a * b) >> 10);
}

int flowDiv(qint64 a, qint64 b)
{
    if (b == 0)
        return 0;
    return int(((a * (qint64(1) << 20)) / b) >> 10);
}
