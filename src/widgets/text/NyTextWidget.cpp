/*
 * Draws one line of text in its own font and colour, shortened to the widget's width. Every setter
 * stores its value and calls elideText, which asks for new geometry, recomputes the shown text and
 * schedules a repaint. Bold, italic and size changes go through setFont, so each emits fontUpdate
 * before its own signal. Colours are resolved only at paint time, through resolvedColor and
 * styleColor, so a pseudo colour follows whichever style is current when the line is drawn.
 */
#include "widgets/text/NyTextWidget.h"

#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "look/NyStyle.h"

#include <QFontMetrics>
#include <QPainter>

// Each pseudo colour has alpha 0, and QColor equality compares alpha too, so styleColor can never
// mistake an opaque colour a caller sets for one of these.
const QColor NyTextWidget::lightPseudoColor(1, 1, 1, 0);
const QColor NyTextWidget::softTextPseudoColor(2, 2, 2, 0);
const QColor NyTextWidget::themeTextPseudoColor(3, 3, 3, 0);
const QColor NyTextWidget::blockedPseudoColor(5, 5, 5, 0);
const QColor NyTextWidget::blockedItemPseudoColor(6, 6, 6, 0);

NyTextWidget::NyTextWidget(const QString& initialText, QWidget* parent, QSizePolicy policy,
                           Qt::Alignment textAlignment)
    : QWidget(parent)
    , font(QStringLiteral("Arial"))
{
    NyLog::instance()->trace("NyTextWidget - ctor\n");
    // Text is still empty here, so this first elide works on an empty string; setText below
    // shortens the real text.
    setFont(font);
    alignment = textAlignment;
    text = initialText;
    // setSize goes through setFont, so the font in use becomes 8-point Arial and fontUpdate and
    // sizeUpdate are emitted while nothing can be connected yet.
    setSize(8);
    // Opaque black is not drawn as black: resolvedColor swaps it for the style's foreground colour
    // at each paint.
    colour = QColor(Qt::black);
    setSizePolicy(policy);
    setText(initialText);
}

NyTextWidget::~NyTextWidget()
{
    disconnect();
}

void NyTextWidget::setText(const QString& newText)
{
    text = newText;
    elideText();
}

void NyTextWidget::setColor(const QColor& newColour)
{
    colour = newColour;
    elideText();
}

void NyTextWidget::setFont(const QFont& newFont)
{
    font = newFont;
    Q_EMIT fontUpdate(*this);
    elideText();
}

void NyTextWidget::setBold(bool bold)
{
    QFont changed = font;
    changed.setWeight(bold ? QFont::Bold : QFont::Normal);
    // setFont has already emitted fontUpdate and elided the text, so one bold change emits two
    // signals and elides twice.
    setFont(changed);
    Q_EMIT boldUpdate(*this);
    elideText();
}

void NyTextWidget::setItalic(bool italic)
{
    QFont changed = font;
    changed.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    setFont(changed);
    Q_EMIT italicUpdate(*this);
    elideText();
}

void NyTextWidget::setSize(int points)
{
    pointSize = points;
    QFont changed = font;
    changed.setPointSize(points);
    setFont(changed);
    Q_EMIT sizeUpdate(*this);
    elideText();
}

void NyTextWidget::elideText()
{
    updateGeometry();
    // The size hint is the whole-pixel advance of the text, while the cut
    // measures fractions: a line given its own hint must still show all of it.
    const QFontMetrics metrics(font);
    // The whole text is kept while its advance fits. For example, with a width of 100, an advance
    // of 100 shows the full text, while an advance of 101 has NyRemoteText::elide cut it to fit
    // 100.
    shownText = metrics.horizontalAdvance(text) <= width() ? text
                                                          : NyRemoteText::elide(text, metrics, width());
    update();
}

QColor NyTextWidget::styleColor(const QColor& colour)
{
    const NyStyle* style = NyStyle::instance();
    if (colour == lightPseudoColor)
        return style->lightColor;
    if (colour == softTextPseudoColor)
        return style->softTextColor;
    if (colour == themeTextPseudoColor)
        return style->getTextColor();
    // Both blocked colours map to getBlockedColor; the item one passes rowGrounds(true) and the
    // page one rowGrounds(false).
    if (colour == blockedPseudoColor || colour == blockedItemPseudoColor)
        return style->getBlockedColor(style->rowGrounds(colour == blockedItemPseudoColor));
    return colour;
}

QColor NyTextWidget::resolvedColor() const
{
    // Only opaque black is swapped. A black with any other alpha goes to styleColor, and since it
    // matches no pseudo colour it is returned and drawn as given.
    if (colour == QColor(Qt::black))
        return NyStyle::instance()->foregroundColor;
    return styleColor(colour);
}

QSize NyTextWidget::sizeHint() const
{
    // The full text, whatever is shown now: a line may grow back.
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void NyTextWidget::resizeEvent(QResizeEvent*)
{
    elideText();
}

void NyTextWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen;
    pen.setBrush(resolvedColor());
    painter.setPen(pen);
    painter.setFont(font);
    // Paints shownText, not text, across the whole widget rectangle with the stored alignment, so
    // the default AlignVCenter centres it vertically.
    painter.drawText(QRect(0, 0, width(), height()), int(alignment), shownText);
}
