// Pictures of the account pages and the main window's tabs and buttons:
// the service banners, the service icons, the add and remove signs and the
// tab icons. Simple original drawings, made at four times their size and
// scaled down for soft edges.
#include "NyArt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <functional>

namespace {

const int scale = 4;

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// Draws on a transparent square of side * scale and saves it at side.
void drawIcon(const QString& file, int side, const Drawing& drawing)
{
    QImage big(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawing(p, QRectF(0, 0, side * scale, side * scale));
    p.end();
    NyArt::save(big.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), file);
}

// A glossy disc with a white sign on it: the add and remove signs.
void drawSignDisc(QPainter& p, const QRectF& r, const QColor& light, const QColor& dark, bool plus)
{
    const QRectF disc = r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
    QRadialGradient fill(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.25), disc.width() * 0.75);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(130), r.width() * 0.05));
    p.setBrush(fill);
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = disc.width() * 0.26;
    const QPointF c = disc.center();
    p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
    if (plus)
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
}

// A rounded speech bubble with its tail at the lower left.
QPainterPath bubblePath(const QRectF& r)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.72), r.width() * 0.22,
                          r.width() * 0.22);
    QPainterPath tail;
    tail.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.6);
    tail.lineTo(r.left() + r.width() * 0.12, r.bottom());
    tail.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.68);
    tail.closeSubpath();
    return bubble.united(tail);
}

void drawBubble(QPainter& p, const QRectF& r, const QColor& light, const QColor& dark)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(140), r.width() * 0.05));
    p.setBrush(fill);
    p.drawPath(bubblePath(r));
}

// A person as a head and shoulders.
void drawPerson(QPainter& p, const QRectF& r, const QColor& colour)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(150), r.width() * 0.05));
    p.setBrush(fill);
    const qreal head = r.width() * 0.42;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top(), head, head));
    QPainterPath body;
    const QRectF shoulders(r.left(), r.top() + r.height() * 0.5, r.width(), r.height());
    body.moveTo(shoulders.left(), r.bottom());
    body.arcTo(shoulders, 180, -180);
    body.closeSubpath();
    p.drawPath(body);
}

// A banner: the service's mark on the left and its name beside it, on a
// light plate of their own, so that the dark name reads on the pages of
// every theme, the dark ones too. The name is the only text, and a name
// reads the same in every language.
void drawBanner(const QString& file, const QString& name,
                const std::function<void(QPainter&, const QRectF&)>& mark)
{
    const QSize size(180, 52);
    QImage big(size * scale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A faint edge keeps the plate apart from a white page.
    p.setPen(QPen(QColor(0, 0, 0, 45), scale));
    p.setBrush(QColor(250, 251, 253));
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size * scale)).adjusted(scale / 2.0, scale / 2.0, -scale / 2.0, -scale / 2.0),
                      scale * 8, scale * 8);
    const qreal h = size.height() * scale;
    mark(p, QRectF(scale * 4, scale * 6, h - scale * 12, h - scale * 12));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    const QRectF text(h, 0, size.width() * scale - h - scale * 6, h);
    // As large as the room beside the mark allows, at most 24 pixels.
    for (int pixels = 24; pixels > 8; --pixels) {
        title.setPixelSize(pixels * scale);
        if (QFontMetricsF(title).horizontalAdvance(name) + scale <= text.width())
            break;
    }
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 50));
    p.drawText(text.translated(scale, scale), Qt::AlignLeft | Qt::AlignVCenter, name);
    p.setPen(QColor(25, 75, 145));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
    p.end();
    NyArt::save(big.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation), file);
}

}

NY_ART(accountBanners)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyLogo"));
    drawBanner(dir + QStringLiteral("/bannerNyvora.png"), QStringLiteral("Nyvora"),
               [](QPainter& p, const QRectF& r) {
                   drawBubble(p, r, QColor(95, 165, 230), QColor(30, 90, 170));
                   p.setPen(Qt::NoPen);
                   p.setBrush(Qt::white);
                   const qreal dot = r.width() * 0.16;
                   p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.36), dot, dot);
               });
    drawBanner(dir + QStringLiteral("/bannerMsn.png"), QStringLiteral("Messenger"),
               [](QPainter& p, const QRectF& r) {
                   const qreal w = r.width() * 0.62;
                   drawPerson(p, QRectF(r.right() - w, r.top(), w, r.height() * 0.85), QColor(60, 140, 220));
                   drawPerson(p, QRectF(r.left(), r.top() + r.height() * 0.15, w, r.height() * 0.85),
                              QColor(90, 185, 80));
               });
}

NY_ART(accountIcons)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    drawIcon(dir + QStringLiteral("/iconAdd.png"), 16, [](QPainter& p, const QRectF& r) {
        drawSignDisc(p, r, QColor(130, 210, 110), QColor(40, 140, 40), true);
    });
    drawIcon(dir + QStringLiteral("/iconRemove.png"), 16, [](QPainter& p, const QRectF& r) {
        drawSignDisc(p, r, QColor(240, 120, 110), QColor(180, 30, 30), false);
    });
    // The XMPP service: a green bubble with a white dot.
    drawIcon(dir + QStringLiteral("/iconXmpp.png"), 16, [](QPainter& p, const QRectF& r) {
        const QRectF b = r.adjusted(r.width() * 0.06, r.height() * 0.1, -r.width() * 0.06, -r.height() * 0.04);
        drawBubble(p, b, QColor(130, 205, 110), QColor(45, 140, 60));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(b.center().x(), b.top() + b.height() * 0.36), b.width() * 0.13, b.width() * 0.13);
    });
    // The MSN service: two people side by side.
    drawIcon(dir + QStringLiteral("/iconMsn.png"), 16, [](QPainter& p, const QRectF& r) {
        const qreal w = r.width() * 0.62;
        drawPerson(p, QRectF(r.right() - w, r.top() + r.height() * 0.05, w, r.height() * 0.9),
                   QColor(60, 140, 220));
        drawPerson(p, QRectF(r.left(), r.top() + r.height() * 0.1, w, r.height() * 0.9), QColor(90, 185, 80));
    });
}

NY_ART(tabIcons)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    // Home: a house with a red roof.
    drawIcon(dir + QStringLiteral("/iconHome.png"), 32, [](QPainter& p, const QRectF& r) {
        const qreal u = r.width() / 32;
        p.setPen(QPen(QColor(120, 100, 80), u * 1.2));
        p.setBrush(QColor(245, 235, 215));
        p.drawRect(QRectF(7 * u, 14 * u, 18 * u, 15 * u));
        p.setBrush(QColor(110, 80, 50));
        p.drawRect(QRectF(14 * u, 20 * u, 5 * u, 9 * u));
        QPainterPath roof;
        roof.moveTo(3 * u, 15 * u);
        roof.lineTo(16 * u, 3 * u);
        roof.lineTo(29 * u, 15 * u);
        roof.closeSubpath();
        QLinearGradient tiles(0, 3 * u, 0, 15 * u);
        tiles.setColorAt(0, QColor(225, 85, 65));
        tiles.setColorAt(1, QColor(165, 40, 30));
        p.setPen(QPen(QColor(120, 30, 20), u * 1.2));
        p.setBrush(tiles);
        p.drawPath(roof);
    });
    // Contacts: two people.
    drawIcon(dir + QStringLiteral("/iconContact.png"), 32, [](QPainter& p, const QRectF& r) {
        const qreal w = r.width() * 0.6;
        drawPerson(p, QRectF(r.right() - w, r.top() + r.height() * 0.06, w, r.height() * 0.88),
                   QColor(60, 140, 220));
        drawPerson(p, QRectF(r.left(), r.top() + r.height() * 0.12, w, r.height() * 0.88), QColor(90, 185, 80));
    });
    // Chat rooms: two overlapping bubbles.
    drawIcon(dir + QStringLiteral("/iconChatBig.png"), 32, [](QPainter& p, const QRectF& r) {
        const qreal w = r.width() * 0.7;
        drawBubble(p, QRectF(r.right() - w, r.top() + r.height() * 0.04, w, r.height() * 0.62),
                   QColor(250, 200, 90), QColor(215, 140, 20));
        drawBubble(p, QRectF(r.left(), r.top() + r.height() * 0.34, w, r.height() * 0.62), QColor(95, 165, 230),
                   QColor(30, 90, 170));
    });
    // Search results: a magnifying glass over a list.
    drawIcon(dir + QStringLiteral("/iconSearchResult.png"), 32, [](QPainter& p, const QRectF& r) {
        const qreal u = r.width() / 32;
        p.setPen(QPen(QColor(120, 130, 145), u * 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3 * u, 3 * u, 20 * u, 24 * u), 2 * u, 2 * u);
        p.setPen(QPen(QColor(150, 160, 175), u * 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(7 * u, (9 + 5 * i) * u), QPointF(19 * u, (9 + 5 * i) * u));
        p.setPen(QPen(QColor(70, 70, 80), u * 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24 * u, 24 * u), QPointF(30 * u, 30 * u));
        p.setPen(QPen(QColor(60, 70, 90), u * 2.2));
        p.setBrush(QColor(190, 225, 250, 200));
        p.drawEllipse(QPointF(19 * u, 19 * u), 7 * u, 7 * u);
    });
    // The web view: a globe.
    drawIcon(dir + QStringLiteral("/iconWeb.png"), 32, [](QPainter& p, const QRectF& r) {
        const qreal u = r.width() / 32;
        const QRectF globe(3 * u, 3 * u, 26 * u, 26 * u);
        QRadialGradient sea(globe.center() - QPointF(5 * u, 6 * u), 18 * u);
        sea.setColorAt(0, QColor(120, 190, 245));
        sea.setColorAt(1, QColor(25, 90, 170));
        p.setPen(QPen(QColor(20, 60, 120), u * 1.2));
        p.setBrush(sea);
        p.drawEllipse(globe);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 170), u * 1.2));
        p.drawEllipse(globe.adjusted(7 * u, 0, -7 * u, 0));
        p.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
        p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
        p.drawLine(QPointF(globe.left() + 3 * u, globe.top() + 8 * u), QPointF(globe.right() - 3 * u, globe.top() + 8 * u));
        p.drawLine(QPointF(globe.left() + 3 * u, globe.bottom() - 8 * u),
                   QPointF(globe.right() - 3 * u, globe.bottom() - 8 * u));
    });
}
