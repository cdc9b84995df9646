#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QString>

class NyMessageDocument;
class NySafeHtml;
class NyTextComponent;
class QPainter;
class QTextDocument;

// The drawing steps that many widgets share. Every routine draws at once with
// the painter it is given and keeps nothing between calls; colours come from
// the style and its current theme. Rectangles given as QRect are read with
// inclusive edges (right = left + width - 1); QRectF as x, y, width, height.
// Never destroyed.
class NyPainterController : public QObject, public NySingleton<NyPainterController>
{
    Q_OBJECT
public:
    NyPainterController();
    ~NyPainterController() override;

    void Creating();

    // Paths.
    QPainterPath pillPath(const QRectF& r) const;
    QPainterPath outerPillPath(const QRectF& r) const;
    QPainterPath tabPath(const QRect& r) const;
    QPainterPath steppedRectPath(const QRectF& r) const;
    void paintSteppedRect(QPainter& painter, const QRectF& r);
    QPainterPath textPath(const QPoint& origin, const QString& text, const QFont& font) const;
    QPainterPath elidedTextPath(const QPoint& origin, int maxWidth, const QString& text, const QFont& font) const;

    // Rectangles.
    void paintRect(QPainter& painter, const QRect& r, const QColor& fill, bool border);
    void paintTopEdge(QPainter& painter, const QRect& r, const QColor& c);
    void paintBottomEdge(QPainter& painter, const QRect& r, const QColor& c);
    void paintGradientRect(QPainter& painter, const QRectF& r, const QColor& c0, const QColor& c1, bool horizontal,
                           bool rounded);
    void paintDropShadow(QPainter& painter, const QRect& r, int height);
    void paintColorFade(QPainter& painter, const QRectF& r, const QColor& c);
    void paintHeaderBand(QPainter& painter, const QRectF& r, const QColor& c);
    void paintIdentityGlow(QPainter& painter, const QRectF& r, int xRoundness, int yRoundness, bool visible);

    // Bars. States: 0 normal, 1 pressed, 2 hovered. Transparent black picks the theme's colour.
    void paintGlossBar(QPainter& painter, const QRectF& r, int state, bool rounded, const QColor& top,
                       const QColor& bottom);
    void paintButtonBackground(QPainter& painter, const QRect& r, int type);
    void paintItemBackground(QPainter& painter, const QRectF& r, int type);

    // Bubbles.
    QPainterPath bubblePathLeft(const QRectF& b) const;
    QPainterPath bubblePathRight(const QRectF& b) const;
    void paintBubble(QPainter& painter, const QRectF& r, const QColor& fill, bool tailRight);

    // Status balls.
    void paintBall(QPainter& painter, const QRectF& r, const QColor& c);
    QPixmap statusBallPixmap(const QRectF& r, const QColor& c);
    QPixmap statusPixmap(const QRectF& r, Status s);
    void paintStatusBall(QPainter& painter, const QRectF& r, Status s);
    QIcon statusBallIcon(const QRectF& r, Status s);

    // Plates.
    void paintPlateBar(QPainter& painter, const QRectF& r, int state);
    void paintNamePlate(QPainter& painter, const QRect& r, const QString& name, int textOffset,
                        const QColor& textColor, int state);

    // Pictures.
    void paintPixmap(QPainter& painter, const QPixmap& pm, const QRect& r, float opacity);
    void paintPixmapCentered(QPainter& painter, const QPixmap& pm, const QRect& r, float opacity);
    void paintPixmapCropped(QPainter& painter, const QPixmap& pm, const QRect& r);

    // Text.
    void paintText(QPainter& painter, const QRectF& r, const QString& text, int flags, const QColor& color,
                   const QFont* font = nullptr, bool elide = false);
    QString elideToWidth(const QRectF& r, const QString& text, const QFont& font) const;
    QRectF textRect(const QPointF& origin, const QString& text, const QFont& font) const;

    // Message texts in bubbles and the name tags of room participants.
    // side: Qt::AlignLeft for a message at the left (tail at the left), else at the right.
    void paintBubbleText(QPainter& painter, NyTextComponent& text, NyMessageDocument* doc, const QRect& r,
                         const QColor& fill, Qt::Alignment side, bool plain);
    void paintBubbleDocument(QPainter& painter, QTextDocument* doc, const QRect& r, const QColor& fill,
                             Qt::Alignment side, bool plain);
    void paintBubbleHtml(QPainter& painter, const NySafeHtml& html, const QRect& r, const QColor& fill,
                         Qt::Alignment side, bool plain);
    // Returns the tag's width.
    int paintNameTag(QPainter& painter, const QString& text, const QRect& r, const QColor& fill,
                     const QColor& textColor, const QFont* font, Qt::Alignment side);

private:
    // Draws the bubble unless plain; returns where its text goes.
    QRect bubbleTextRect(QPainter& painter, const QRect& r, const QColor& fill, Qt::Alignment side, bool plain);

    // Only the HTML bubble uses these.
    NyMessageDocument* document;
    QFont documentFont;
    QAbstractTextDocumentLayout::PaintContext paintContext;
};
