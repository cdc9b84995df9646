#include "NyArt.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// A flag as the language rows show it (32 by 32, drawn at twice that): a
// 3:2 cloth with softly rounded corners and a thin edge, centred on a
// transparent square so it keeps its shape whatever box it is shown in.
void drawFlag(const QString& file, const std::function<void(QPainter&, const QRectF&)>& cloth)
{
    const int side = 64;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(2, 12, 60, 40);
    QPainterPath outline;
    outline.addRoundedRect(rect, 3, 3);
    p.save();
    p.setClipPath(outline);
    cloth(p, rect);
    // A faint light from above gives the cloth some depth.
    QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 30));
    p.fillRect(rect, sheen);
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.end();
    NyArt::save(image, file);
}

}

// Flags of the language choice: simple original drawings.
NY_ART(languageFlags)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon/nyFlag"));

    drawFlag(dir + QStringLiteral("/iconUSA.png"), [](QPainter& p, const QRectF& rect) {
        const QColor red(178, 34, 52);
        const qreal stripe = rect.height() / 13;
        for (int i = 0; i < 13; ++i)
            p.fillRect(QRectF(rect.left(), rect.top() + i * stripe, rect.width(), stripe + 0.5),
                       i % 2 ? QColor(Qt::white) : red);
        const QRectF canton(rect.left(), rect.top(), rect.width() * 0.4, stripe * 7);
        p.fillRect(canton, QColor(60, 59, 110));
        // Rows of small stars, shown as dots at this size.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < (row % 2 ? 5 : 6); ++col) {
                const qreal x = canton.left() + canton.width() * (col * 2 + (row % 2 ? 2 : 1)) / 12.0;
                const qreal y = canton.top() + canton.height() * (row * 2 + 1) / 10.0;
                p.drawEllipse(QPointF(x, y), 0.8, 0.8);
            }
    });

    drawFlag(dir + QStringLiteral("/iconFrance.png"), [](QPainter& p, const QRectF& rect) {
        const qreal band = rect.width() / 3;
        p.fillRect(QRectF(rect.left(), rect.top(), band, rect.height()), QColor(0, 35, 149));
        p.fillRect(QRectF(rect.left() + band, rect.top(), band, rect.height()), Qt::white);
        p.fillRect(QRectF(rect.left() + 2 * band, rect.top(), band, rect.height()), QColor(237, 41, 57));
    });
}
