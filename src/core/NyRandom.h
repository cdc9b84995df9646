#pragma once

#include <QtGlobal>

#include <functional>

// The program's one source of pseudo-random numbers. It draws from Qt's
// global generator; tests put a scripted source in its place so that the
// colours handed out to new conversation partners can be foreseen.
class NyRandom
{
public:
    using Source = std::function<quint32()>;

    // The next number of the current source.
    static quint32 generate();
    // A number from 0 up to, not including, bound; 0 when bound is not positive.
    static int bounded(int bound);
    // Replaces the source; an empty source goes back to Qt's generator.
    static void setSource(Source source);
};
