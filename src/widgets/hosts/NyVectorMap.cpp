/*
 * Keeps pointer pairs in two parallel vectors and finds them by a linear search, in either
 * direction. Value and key each answer the first match, or null when there is none.
 */
#include "widgets/hosts/NyVectorMap.h"

NyVectorMap::NyVectorMap() = default;

NyVectorMap::~NyVectorMap() = default;

void NyVectorMap::insert(QObject* key, QObject* value)
{
    // A repeated key is appended, never replacing the earlier pair, and a later lookup never
    // reaches it.
    keys.append(key);
    values.append(value);
}

QObject* NyVectorMap::value(const QObject* key) const
{
    const qsizetype index = keys.indexOf(key);
    return index < 0 ? nullptr : values.at(index);
}

QObject* NyVectorMap::key(const QObject* value) const
{
    const qsizetype index = values.indexOf(value);
    return index < 0 ? nullptr : keys.at(index);
}

QObject* NyVectorMap::keyAt(int index) const
{
    if (index < 0 || index >= keys.size())
        return nullptr;
    return keys.at(index);
}

void NyVectorMap::remove(const QObject* key)
{
    const qsizetype index = keys.indexOf(key);
    if (index < 0)
        return;
    keys.remove(index);
    // The same position is removed from both vectors, so the pairs stay aligned.
    values.remove(index);
}

void NyVectorMap::clear()
{
    keys.clear();
    values.clear();
}
