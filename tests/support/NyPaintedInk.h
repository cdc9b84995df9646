#pragma once

#include "look/NyTheme.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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

    // Where a document shows its first link, in the document's own
    // coordinates; empty when it has none.
    static QRect linkArea(const QTextDocument& document)
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isAnchor())
                    continue;
                const int from = fragment.position() - block.position();
                const QTextLine line = block.layout()->lineForTextPosition(from);
                const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
                const qreal left = line.cursorToX(from);
                const qreal right = line.cursorToX(from + fragment.length());
                return QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()).toAlignedRect();
            }
        return QRect();
    }

    // Where a product banner of that size shows its name: right of its
    // mark, inside the edge of its plate.
    static QRect bannerName(const QSize& banner) { return QRect(QPoint(0, 0), banner).adjusted(52, 6, -6, -6); }

    // Each channel within the tolerance of the colour's.
    bool inkNear(const QColor& colour, int tolerance = 8) const
    {
        return qAbs(ink.red() - colour.red()) <= tolerance && qAbs(ink.green() - colour.green()) <= tolerance
            && qAbs(ink.blue() - colour.blue()) <= tolerance;
    }
};
