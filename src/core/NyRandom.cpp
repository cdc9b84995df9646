/*
 * Draws from a replaceable source kept in one function-local static, and falls back to Qt's global
 * generator while that source is empty.
 */
#include "core/NyRandom.h"

#include <QRandomGenerator>

namespace {

NyRandom::Source& currentSource()
{
    static NyRandom::Source source;
    return source;
}

}

quint32 NyRandom::generate()
{
    const Source& source = currentSource();
    if (source)
        return source();
    return QRandomGenerator::global()->generate();
}

int NyRandom::bounded(int bound)
{
    if (bound <= 0)
        return 0;
    return int(generate() % quint32(bound));
}

void NyRandom::setSource(Source source)
{
    currentSource() = std::move(source);
}
