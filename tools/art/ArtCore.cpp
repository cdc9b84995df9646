#include "NyArt.h"

#include <QImage>
#include <QPainter>

// Flags of the language choice: simple original drawings.
NY_ART(languageFlags)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon/nyFlag"));
    {
        QImage image(24, 16, QImage::Format_ARGB32);
        QPainter p(&image);
        for (int i = 0; i < 7; ++i)
            p.fillRect(0, i * 16 / 7, 24, 16 / 7 + 1, i % 2 ? Qt::white : QColor(178, 34, 52));
        p.fillRect(0, 0, 11, 9, QColor(60, 59, 110));
        p.end();
        image.save(dir + QStringLiteral("/iconUSA.png"));
    }
    {
        QImage image(24, 16, QImage::Format_ARGB32);
        QPainter p(&image);
        p.fillRect(0, 0, 8, 16, QColor(0, 35, 149));
        p.fillRect(8, 0, 8, 16, Qt::white);
        p.fillRect(16, 0, 8, 16, QColor(237, 41, 57));
        p.end();
        image.save(dir + QStringLiteral("/iconFrance.png"));
    }
}
