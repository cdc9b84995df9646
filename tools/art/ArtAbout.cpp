/*
 * Draws one 96-pixel square PNG per credit into the nyPictures/nyTeam folder under the art root,
 * using a table of file name, initials and colour.
 */
#include "NyArt.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

// The pictures of the About page's credits: a rounded tile in the credit's
// colour with its initials.

namespace {

// Fills a vertical gradient from a lighter to a darker shade of the colour. The initials are drawn
// twice: first a faint black copy offset by 2 pixels as a shadow, then white on top.
void drawTile(const QString& file, const QString& initials, const QColor& colour)
{
    const int s = 96;
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient back(0, 0, 0, s);
    back.setColorAt(0, colour.lighter(145));
    back.setColorAt(1, colour.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    // Corner radius is s / 8.0, which is 12 pixels for the 96-pixel tile.
    p.drawRoundedRect(QRectF(0, 0, s, s), s / 8.0, s / 8.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Initials longer than two characters, such as XSF, use 28 pixels instead of 38 so that they
    // fit inside the tile.
    font.setPixelSize(initials.size() > 2 ? 28 : 38);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 60));
    p.drawText(QRectF(2, 2, s, s), Qt::AlignCenter, initials);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, initials);
    // Ends painting before the image is saved.
    p.end();
    NyArt::save(image, file);
}

}

NY_ART(teamPictures)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyPictures/nyTeam"));
    const struct {
        const char* file;
        const char* initials;
        QColor colour;
    } tiles[] = {
        { "camille", "CR", QColor(60, 120, 200) },   { "lea", "LF", QColor(200, 110, 60) },
        { "hugo", "HM", QColor(120, 90, 170) },      { "qt", "Qt", QColor(70, 170, 90) },
        { "libpurple", "lp", QColor(130, 80, 160) }, { "libsodium", "ls", QColor(60, 60, 70) },
        { "xmpp", "XSF", QColor(40, 130, 170) },     { "prosody", "Pr", QColor(90, 110, 130) },
        { "slixmpp", "sx", QColor(200, 150, 40) },   { "debian", "D", QColor(190, 30, 70) },
        { "translators", "FR", QColor(50, 150, 150) },
    };
    for (const auto& tile : tiles)
        drawTile(dir + QLatin1Char('/') + QLatin1String(tile.file) + QStringLiteral(".png"),
                 QString::fromLatin1(tile.initials), tile.colour);
}
