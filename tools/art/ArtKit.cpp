#include "NyArt.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>
#include <QtMath>

// Pictures of the widget kit: the expander icons, the search icon and the
// loading animation. Simple original drawings.

namespace {

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A small filled triangle; the expander shows it pointing down while the
// section is open and pointing right while it is closed.
void drawTriangle(const QString& file, bool down)
{
    const int side = 10;
    QImage image = blank(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40, 200), 1));
    p.setBrush(QColor(70, 70, 70));
    QPainterPath path;
    if (down) {
        path.moveTo(1.5, 2.5);
        path.lineTo(8.5, 2.5);
        path.lineTo(5, 8);
    } else {
        path.moveTo(2.5, 1.5);
        path.lineTo(8, 5);
        path.lineTo(2.5, 8.5);
    }
    path.closeSubpath();
    p.drawPath(path);
    p.end();
    NyArt::save(image, file);
}

// --- A small GIF writer ----------------------------------------------------------
// Qt reads GIF but cannot write it. The frames use few colours and a hard
// transparent edge, so one 256-entry table serves every frame; the pixel
// codes are written without compression (a clear code every few hundred
// pixels keeps the code width at nine bits), which every reader accepts.

class GifWriter
{
public:
    GifWriter(int width, int height)
        : w(width)
        , h(height)
    {
    }

    void addFrame(const QImage& frame, int delayMs)
    {
        const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
        QByteArray indexes;
        indexes.reserve(w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                indexes.append(char(indexOf(image.pixel(x, y))));
        frames.append({ indexes, delayMs });
    }

    bool save(const QString& file) const
    {
        QByteArray out("GIF89a");
        word(out, w);
        word(out, h);
        out.append(char(0xF7)); // global table of 256 entries, 8-bit colour
        out.append(char(0));
        out.append(char(0));
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < palette.size() ? palette.at(i) : qRgb(0, 0, 0);
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
        // Loop for ever.
        out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00", 19);
        for (const Frame& frame : frames) {
            // Each frame clears to transparent before the next one.
            out.append("\x21\xF9\x04", 3);
            out.append(char((2 << 2) | 1));
            word(out, qMax(1, frame.delayMs / 10));
            out.append(char(transparent));
            out.append(char(0));
            out.append(char(0x2C));
            word(out, 0);
            word(out, 0);
            word(out, w);
            word(out, h);
            out.append(char(0));
            out.append(char(8));
            appendBlocks(out, codes(frame.indexes));
        }
        out.append(char(0x3B));
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
    }

private:
    struct Frame {
        QByteArray indexes;
        int delayMs;
    };

    static void word(QByteArray& out, int value)
    {
        out.append(char(value & 0xFF));
        out.append(char((value >> 8) & 0xFF));
    }

    int indexOf(QRgb pixel)
    {
        if (qAlpha(pixel) < 128)
            return transparent;
        const QRgb opaque = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
        const auto found = lookup.constFind(opaque);
        if (found != lookup.constEnd())
            return found.value();
        if (palette.size() < 256) {
            lookup.insert(opaque, int(palette.size()));
            palette.append(opaque);
            return int(palette.size()) - 1;
        }
        int best = 1;
        int bestDistance = INT_MAX;
        for (int i = 1; i < palette.size(); ++i) {
            const QRgb c = palette.at(i);
            const int d = qAbs(qRed(c) - qRed(opaque)) + qAbs(qGreen(c) - qGreen(opaque)) + qAbs(qBlue(c) - qBlue(opaque));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    // Nine-bit codes, least significant bit first.
    static QByteArray codes(const QByteArray& indexes)
    {
        const int clearCode = 256;
        const int endCode = 257;
        QByteArray bytes;
        quint32 buffer = 0;
        int bits = 0;
        auto put = [&](int code) {
            buffer |= quint32(code) << bits;
            bits += 9;
            while (bits >= 8) {
                bytes.append(char(buffer & 0xFF));
                buffer >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < indexes.size(); ++i) {
            if (i % 250 == 0)
                put(clearCode);
            put(quint8(indexes.at(i)));
        }
        put(endCode);
        if (bits > 0)
            bytes.append(char(buffer & 0xFF));
        return bytes;
    }

    static void appendBlocks(QByteArray& out, const QByteArray& data)
    {
        for (int at = 0; at < data.size(); at += 255) {
            const int n = qMin(255, int(data.size()) - at);
            out.append(char(n));
            out.append(data.constData() + at, n);
        }
        out.append(char(0));
    }

    int w;
    int h;
    static const int transparent = 0;
    // Entry 0 is the transparent one.
    QVector<QRgb> palette { qRgb(255, 255, 255) };
    QHash<QRgb, int> lookup;
    QVector<Frame> frames;
};

}

NY_ART(kitIcons)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    drawTriangle(dir + QStringLiteral("/iconExpand.png"), true);
    drawTriangle(dir + QStringLiteral("/iconCollapse.png"), false);

    // A magnifying glass for the search field.
    QImage search = blank(16, 16);
    QPainter p(&search);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 225, 245, 160));
    p.setPen(QPen(QColor(90, 90, 95), 1.8));
    p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
    p.setPen(QPen(QColor(70, 70, 75), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
    p.end();
    NyArt::save(search, dir + QStringLiteral("/iconSearch.png"));
}

// Eight dots on a ring; the dark head goes round clockwise and the dots
// behind it fade, one step per frame.
NY_ART(loadingAnimation)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    const int side = 16;
    const int dots = 8;
    GifWriter gif(side, side);
    const QColor head(45, 85, 140);
    const QColor tail(205, 212, 222);
    for (int frame = 0; frame < dots; ++frame) {
        QImage image = blank(side, side);
        QPainter p(&image);
        // Hard edges: a GIF pixel is either seen or transparent.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < dots; ++i) {
            const int age = (frame - i + dots) % dots;
            const qreal t = qreal(age) / (dots - 1);
            const QColor c(int(head.red() + (tail.red() - head.red()) * t),
                           int(head.green() + (tail.green() - head.green()) * t),
                           int(head.blue() + (tail.blue() - head.blue()) * t));
            const qreal angle = 2 * M_PI * i / dots - M_PI / 2;
            const int cx = qRound(7.5 + 5.5 * qCos(angle));
            const int cy = qRound(7.5 + 5.5 * qSin(angle));
            p.setBrush(c);
            p.drawRect(cx - 1, cy - 1, age < 2 ? 3 : 2, age < 2 ? 3 : 2);
        }
        p.end();
        gif.addFrame(image, 100);
    }
    const QString file = dir + QStringLiteral("/gifLoading.gif");
    NyArt::written(gif.save(file), file);
}
