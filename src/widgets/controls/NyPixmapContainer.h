#pragma once

#include <QObject>

// An empty object kept for the kit's completeness; nothing fills it.
class NyPixmapContainer : public QObject
{
    Q_OBJECT
public:
    NyPixmapContainer();
};
