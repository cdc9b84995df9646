#pragma once

#include "look/NyTheme.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

// What a part of a painted picture shows a reader: the colour most of it
// has (the background) and the one that stands out most from it (the
// text), with the contrast between the two as WCAG counts it.
struct NyPaintedInk
{
    QColor background;
    QColor ink;
    double contrast = 1.0;

    // Read from the pixels of that part of the picture.
    static NyPaintedInk of(const QImage& picture, const QRect& part)
    {
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        const QRect area = part.intersected(image.rect());
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[image.pixel(x, y)];
        NyPaintedInk read;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                read.background = QColor(it.key());
            }
        read.ink = read.background;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            const double contrast = NyTheme::contrast(QColor(it.key()), read.background);
            if (contrast > read.contrast) {
                read.contrast = contrast;
                read.ink = QColor(it.key());
            }
        }
        return read;
    }

    // Each channel within the tolerance of the colour's.
    bool inkNear(const QColor& colour, int tolerance = 8) const
    {
        return qAbs(ink.red() - colour.red()) <= tolerance && qAbs(ink.green() - colour.green()) <= tolerance
            && qAbs(ink.blue() - colour.blue()) <= tolerance;
    }
};
