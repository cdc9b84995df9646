#pragma once

#include <QVector>

class QObject;

// A tiny dictionary of pointer pairs kept in insertion order. A key may be
// inserted more than once; every lookup answers with the first pair. It owns
// neither keys nor values.
class NyVectorMap
{
public:
    NyVectorMap();
    ~NyVectorMap();

    void insert(QObject* key, QObject* value);
    QObject* value(const QObject* key) const;
    QObject* key(const QObject* value) const;
    QObject* keyAt(int index) const;
    void remove(const QObject* key);
    void clear();
    int count() const { return int(keys.size()); }

private:
    // Always of the same length: position i of both forms one pair.
    QVector<QObject*> keys;
    QVector<QObject*> values;
};
