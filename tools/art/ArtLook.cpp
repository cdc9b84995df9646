/*
 * Draws fixed pictures with QPainter and hands each one to NyArt::save under a folder that
 * NyArt::folder builds from root: four status pictures, eight avatars, four wallpapers and fifteen
 * service badges. The icon-sized pictures start from blank, a transparent canvas, so unpainted
 * pixels stay see-through. The wallpapers are opaque RGB32 images that a gradient or fill covers
 * completely. Each block makes its own image and painter, and calls end() before saving so the
 * painting is finished first. The only things the blocks share are the blank and drawPerson
 * helpers.
 */
#include "NyArt.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

// Pictures of the look: the status default pictures, the avatars offered to
// new identities, the wallpapers and the messaging-service badges. Simple
// original drawings.

namespace {

// The fill is needed because a new QImage holds undefined pixel data, which would otherwise show
// wherever nothing is painted.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A head-and-shoulders figure on a soft disc tinted with the status colour.
void drawPerson(QPainter& p, int size, const QColor& tint)
{
    // Works in units of size, so any square canvas at least size wide fits; for size 96 the corner
    // radius is 12 and the head is centred at (48, 36.48) with radii 17.28 by 19.2.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, size);
    back.setColorAt(0, tint.lighter(160));
    back.setColorAt(1, tint.darker(110));
    // With no pen, the shapes are fills only; the background goes from tint.lighter(160) at the
    // top to tint.darker(110) at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);

    // Alpha 230 lets a trace of the tint through the white figure.
    const QColor figure(250, 250, 250, 230);
    p.setBrush(figure);
    p.drawEllipse(QPointF(size / 2.0, size * 0.38), size * 0.18, size * 0.2);
    QPainterPath shoulders;
    // The shoulders are one cubic from (15.36, 96) to (80.64, 96) at size 96, with control points
    // raised to 0.66 of the height; closeSubpath joins the ends along the bottom edge.
    shoulders.moveTo(size * 0.16, size);
    shoulders.cubicTo(size * 0.18, size * 0.66, size * 0.82, size * 0.66, size * 0.84, size);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
}

}

NY_ART(statusDefaultPictures)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyPictures"));
    // Each entry pairs a file name with a tint, and the loop draws the same figure for all of
    // them.
    const struct {
        const char* file;
        QColor tint;
    } pictures[] = {
        { "defaultOnlinePicture.png", QColor(70, 190, 90) },
        { "defaultAwayPicture.png", QColor(240, 170, 30) },
        { "defaultBusyPicture.png", QColor(215, 60, 55) },
        { "defaultOfflinePicture.png", QColor(140, 145, 150) },
    };
    for (const auto& picture : pictures) {
        QImage image = blank(96, 96);
        QPainter p(&image);
        drawPerson(p, 96, picture.tint);
        p.end();
        NyArt::save(image, dir + QLatin1Char('/') + QLatin1String(picture.file));
    }
}

NY_ART(defaultAvatars)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyPictures/nyDefaultAvatars"));
    // Every avatar is s by s; the start lambda captures s by value.
    const int s = 96;
    // Each avatar calls start first. It covers the whole square with a top-to-bottom gradient, so
    // avatars have no transparent corners, and it turns the pen off so later shapes are fill-only.
    auto start = [s](QPainter& p, const QColor& top, const QColor& bottom) {
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient back(0, 0, 0, s);
        back.setColorAt(0, top);
        back.setColorAt(1, bottom);
        p.fillRect(0, 0, s, s, back);
        p.setPen(Qt::NoPen);
    };

    {   // A sun over the sea.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(255, 210, 120), QColor(255, 140, 90));
        p.setBrush(QColor(255, 245, 180));
        p.drawEllipse(QPointF(48, 50), 22, 22);
        p.setBrush(QColor(40, 110, 170));
        // The sea covers y 62 to 96 and is drawn after the sun, which spans y 28 to 72, so it
        // hides the sun's lower part.
        p.drawRect(0, 62, s, s - 62);
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarSun.png"));
    }
    {   // A crescent moon and two stars.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(30, 40, 90), QColor(70, 60, 130));
        QPainterPath moon;
        moon.addEllipse(QPointF(50, 48), 26, 26);
        QPainterPath bite;
        bite.addEllipse(QPointF(62, 40), 24, 24);
        p.setBrush(QColor(250, 240, 190));
        // The bite circle sits 12 right and 8 up with radius 24; subtracting it leaves a crescent
        // on the lower left of the moon disc.
        p.drawPath(moon.subtracted(bite));
        p.drawEllipse(QPointF(74, 20), 3, 3);
        p.drawEllipse(QPointF(20, 76), 2, 2);
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarMoon.png"));
    }
    {   // A leaf.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(220, 245, 200), QColor(150, 210, 130));
        QPainterPath leaf;
        leaf.moveTo(20, 78);
        // Two cubics run from (20, 78) to (80, 16) and back, bulging on opposite sides to make the
        // leaf; the vein needs its own pen because start turned the pen off.
        leaf.cubicTo(20, 30, 50, 16, 80, 16);
        leaf.cubicTo(80, 50, 62, 78, 20, 78);
        p.setBrush(QColor(60, 150, 70));
        p.drawPath(leaf);
        p.setPen(QPen(QColor(200, 240, 190), 2));
        p.drawLine(QPointF(22, 76), QPointF(72, 24));
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarLeaf.png"));
    }
    {   // A five-pointed star.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(120, 200, 255), QColor(60, 120, 220));
        QPainterPath star;
        // Ten points, 36 degrees apart, alternate between radius 34 for the tips (even i) and 14
        // for the notches (odd i), starting at -90 degrees. So i = 0 is the top tip (48, 16), and
        // i = 1 is about (56.2, 38.7).
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? 14 : 34;
            const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
            const QPointF point(48 + radius * qCos(angle), 50 + radius * qSin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        p.setBrush(QColor(255, 225, 80));
        p.drawPath(star);
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarStar.png"));
    }
    {   // A cat's face.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(255, 220, 230), QColor(235, 160, 190));
        p.setBrush(QColor(110, 100, 100));
        // The ears come before the head ellipse, which spans y 28 to 80, so the head covers their
        // bases.
        QPolygonF leftEar({ QPointF(22, 40), QPointF(28, 12), QPointF(44, 30) });
        QPolygonF rightEar({ QPointF(74, 40), QPointF(68, 12), QPointF(52, 30) });
        p.drawPolygon(leftEar);
        p.drawPolygon(rightEar);
        p.drawEllipse(QPointF(48, 54), 30, 26);
        p.setBrush(QColor(240, 230, 120));
        p.drawEllipse(QPointF(37, 50), 6, 7);
        p.drawEllipse(QPointF(59, 50), 6, 7);
        p.setBrush(QColor(240, 150, 160));
        p.drawEllipse(QPointF(48, 62), 4, 3);
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarCat.png"));
    }
    {   // A small robot.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(210, 215, 225), QColor(150, 160, 175));
        p.setBrush(QColor(90, 100, 120));
        p.drawRoundedRect(QRectF(22, 26, 52, 44), 8, 8);
        // The antenna stalk spans y 14 to 26 and meets the body's top edge at 26; the ball sits on
        // its upper end.
        p.drawRect(46, 14, 4, 12);
        p.drawEllipse(QPointF(48, 12), 5, 5);
        p.setBrush(QColor(120, 230, 255));
        p.drawEllipse(QPointF(37, 44), 7, 7);
        p.drawEllipse(QPointF(59, 44), 7, 7);
        p.setBrush(QColor(220, 225, 235));
        p.drawRect(34, 58, 28, 4);
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarRobot.png"));
    }
    {   // A flower.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(245, 250, 220), QColor(200, 230, 160));
        p.setBrush(QColor(235, 90, 140));
        // Six petals of radius 12 sit on a ring of radius 18 around (48, 46). Their inner edges
        // reach within 6 of the centre, so the centre disc of radius 11, drawn last, hides them.
        for (int i = 0; i < 6; ++i) {
            const qreal angle = qDegreesToRadians(i * 60.0);
            p.drawEllipse(QPointF(48 + 18 * qCos(angle), 46 + 18 * qSin(angle)), 12, 12);
        }
        p.setBrush(QColor(255, 210, 60));
        p.drawEllipse(QPointF(48, 46), 11, 11);
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarFlower.png"));
    }
    {   // Waves.
        QImage image = blank(s, s);
        QPainter p(&image);
        start(p, QColor(200, 240, 250), QColor(120, 200, 230));
        // The rows lie at y 30, 46, 62 and 78. Each row is four S-shaped cubics 24 wide, at x 0,
        // 24, 48 and 72, reaching 96. The green channel steps 110, 130, 150, 170.
        for (int row = 0; row < 4; ++row) {
            QPainterPath wave;
            const qreal y = 30 + row * 16;
            wave.moveTo(0, y);
            for (int x = 0; x < s; x += 24)
                wave.cubicTo(x + 8, y - 8, x + 16, y + 8, x + 24, y);
            p.setPen(QPen(QColor(30, 110 + row * 20, 170), 4, Qt::SolidLine, Qt::RoundCap));
            // The open curve is only stroked, not filled.
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
        p.end();
        NyArt::save(image, dir + QStringLiteral("/avatarWaves.png"));
    }
}

NY_ART(defaultWallpapers)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyPictures/defaultWallpapers"));
    // The wallpapers are opaque, so each must be covered fully: by a gradient over image.rect(),
    // or by image.fill where the bands leave gaps.
    const int w = 640, h = 480;

    {   // Dusk: a calm gradient with soft discs.
        QImage image(w, h, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor(40, 50, 110));
        sky.setColorAt(1, QColor(230, 130, 110));
        p.fillRect(image.rect(), sky);
        p.setPen(Qt::NoPen);
        // The seven discs run from x 60 to 600 in steps of 90, cycle through y 120, 210 and 300,
        // and grow in radius from 40 to 76 and in alpha from 18 to 42.
        for (int i = 0; i < 7; ++i) {
            p.setBrush(QColor(255, 255, 255, 18 + i * 4));
            p.drawEllipse(QPointF(60 + i * 90, 120 + (i % 3) * 90), 40 + i * 6, 40 + i * 6);
        }
        p.end();
        NyArt::save(image, dir + QStringLiteral("/wallpaperDusk.png"));
    }
    {   // Dunes: sand under a pale evening sky.
        QImage image(w, h, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor(250, 215, 170));
        sky.setColorAt(1, QColor(255, 240, 215));
        p.fillRect(image.rect(), sky);
        p.setPen(Qt::NoPen);
        const QColor sands[] = { QColor(225, 180, 120), QColor(205, 150, 95), QColor(180, 120, 75) };
        // The bases are 260, 330 and 400. Each hill is a cubic across the width closed down to the
        // bottom corners, so the later, darker hills cover the lower part of the earlier ones.
        for (int i = 0; i < 3; ++i) {
            QPainterPath hill;
            const qreal base = 260 + i * 70;
            hill.moveTo(0, base);
            hill.cubicTo(w * 0.3, base - 80 + i * 20, w * 0.6, base + 40, w, base - 30);
            hill.lineTo(w, h);
            hill.lineTo(0, h);
            hill.closeSubpath();
            p.setBrush(sands[i]);
            p.drawPath(hill);
        }
        p.end();
        NyArt::save(image, dir + QStringLiteral("/wallpaperDunes.png"));
    }
    {   // Stripes: diagonal bands in greys.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 205, 210));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Each band is a parallelogram 30 wide that shifts h across its height h, drawn every 60
        // px. Starting at i = -h makes the first band reach the top edge at x 0 to 30, so the
        // top-left corner is striped too.
        for (int i = -h; i < w; i += 60) {
            QPolygonF band({ QPointF(i, h), QPointF(i + 30, h), QPointF(i + 30 + h, 0), QPointF(i + h, 0) });
            p.setBrush(QColor(180, 188, 196));
            p.drawPolygon(band);
        }
        p.end();
        NyArt::save(image, dir + QStringLiteral("/wallpaperStripes.png"));
    }
    {   // Bubbles: round shapes rising in a teal sea.
        QImage image(w, h, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sea(0, 0, 0, h);
        sea.setColorAt(0, QColor(60, 180, 190));
        sea.setColorAt(1, QColor(20, 70, 110));
        p.fillRect(image.rect(), sea);
        for (int i = 0; i < 18; ++i) {
            // Fixed multiples taken modulo the size scatter the bubbles without randomness. i = 0
            // lands at (0, 480) on the bottom-left corner, and i = 1 at (137, 409) with radius 21.
            // Radii range from 8 to 37.
            const QPointF centre((i * 137) % w, h - ((i * 71) % h));
            const qreal radius = 8 + (i * 13) % 30;
            // The focal point lies a third of the radius up and left of the centre, so the
            // brightest part sits toward the upper left.
            QRadialGradient shine(centre, radius, centre - QPointF(radius / 3, radius / 3));
            shine.setColorAt(0, QColor(255, 255, 255, 120));
            shine.setColorAt(1, QColor(255, 255, 255, 20));
            p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
            p.setBrush(shine);
            p.drawEllipse(centre, radius, radius);
        }
        p.end();
        NyArt::save(image, dir + QStringLiteral("/wallpaperBubbles.png"));
    }
}

NY_ART(serviceIcons)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyPictures"));
    // The name becomes the file name with .png added, and letters is drawn on the badge; different
    // services may share letters.
    const struct {
        const char* name;
        const char* letters;
        QColor colour;
    } services[] = {
        { "aim", "A", QColor(250, 200, 40) },      { "bonjour", "B", QColor(120, 170, 230) },
        { "dotmac", "M", QColor(150, 150, 160) },  { "gadu-gadu", "G", QColor(250, 140, 40) },
        { "groupwise", "GW", QColor(200, 40, 40) }, { "gtalk", "T", QColor(70, 130, 220) },
        { "icq", "I", QColor(110, 190, 60) },      { "jabber", "J", QColor(60, 140, 200) },
        { "livejournal", "LJ", QColor(50, 90, 150) }, { "msn", "M", QColor(40, 170, 120) },
        { "qq", "Q", QColor(30, 30, 30) },         { "sametime", "S", QColor(90, 60, 150) },
        { "simple", "Si", QColor(120, 120, 120) }, { "yahoo", "Y", QColor(120, 40, 160) },
        { "zephyr", "Z", QColor(200, 60, 120) },
    };
    for (const auto& service : services) {
        QImage image = blank(32, 32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient face(0, 0, 0, 32);
        face.setColorAt(0, service.colour.lighter(140));
        face.setColorAt(1, service.colour);
        p.setPen(QPen(service.colour.darker(140), 1));
        p.setBrush(face);
        // The 1.5 inset with diameter 29 keeps the 1 px outline inside the 32 px square.
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        QFont font(QStringLiteral("Liberation Sans"));
        // Two-letter labels get 12 px so they fit the disc; single letters get 16 px.
        font.setPixelSize(qstrlen(service.letters) > 1 ? 12 : 16);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QString::fromLatin1(service.letters));
        p.end();
        NyArt::save(image, dir + QLatin1Char('/') + QLatin1String(service.name) + QStringLiteral(".png"));
    }
}
