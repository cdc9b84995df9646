#pragma once

#include <QFont>
#include <QImage>
#include <QPair>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

// Reading order on screen, for the tests of other people's texts shown
// beside the program's own words.
namespace NyBidiTest {

// Whether the characters from..to of the line, laid out as a painter lays
// out a line (its direction taken from the text), read from left to right,
// after everything before them and before everything after them.
inline bool readsInOrder(const QString& line, qsizetype from, qsizetype to)
{
    QTextLayout layout(line, QFont(QStringLiteral("Arial"), 10));
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine shown = layout.createLine();
    shown.setLineWidth(100000);
    layout.endLayout();
    qreal before = 0;
    for (qsizetype i = 0; i < from; ++i)
        before = std::max(before, shown.cursorToX(int(i)));
    qreal previous = shown.cursorToX(int(from));
    if (previous + 0.5 < before)
        return false;
    for (qsizetype i = from + 1; i <= line.size(); ++i) {
        const qreal x = shown.cursorToX(int(i));
        if (x + 0.5 < previous)
            return false;
        if (i <= to)
            previous = x;
    }
    return shown.cursorToX(int(to)) > shown.cursorToX(int(from));
}

// The leftmost and rightmost columns where two pictures of the same size
// differ; (-1, -1) when they do not.
inline QPair<int, int> changedColumns(const QImage& a, const QImage& b)
{
    int left = -1, right = -1;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return { left, right };
}

}
