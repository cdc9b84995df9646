#pragma once

#include "core/NySingleton.h"

#include <QColor>
#include <QProxyStyle>
#include <QVector>

// The program's widget style: a proxy over Fusion holding colours and themes.
class NyStyle : public QProxyStyle, public NySingleton<NyStyle>
{
    Q_OBJECT
public:
    NyStyle();

    void init();

    // One colour of the bubble palette, drawn at random; any entry can come out.
    const QColor& getRandomColor();

    // Bubble colour of every new user; entry 0 of the palette.
    QColor defaultBubbleColor;
    // The bubble colours offered to the user and handed out at random.
    QVector<QColor> palette;
};
