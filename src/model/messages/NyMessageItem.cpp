/*
 * Builds and paints one message row. The constructor and setMessage pass the markup through
 * parseMessage, which sets the action flag, the text colour and the bubble colour before the text
 * component gets it. heightForWidth lays the cached document out at the width left after the
 * margin and the picture column, and stores the row height and bubble size. Every setter resets
 * measured, so the next heightForWidth measures again. draw only reads those stored sizes, so
 * heightForWidth must have run for the current width first.
 */
#include "model/messages/NyMessageItem.h"

#include "core/NyHtmlParser.h"
#include "core/NyLog.h"
#include "look/NyMessageDocument.h"
#include "look/NyPainterController.h"
#include "model/NyUser.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

namespace {

// The picture box, which is also the least content height of the row: see heightForWidth.
const QSize pictureSize(32, 32);
// When a colour read from the markup compares equal to this one, parseMessage keeps the author's
// bubble colour, or the text as it is.
const QColor noColour(0, 0, 0, 0);

}

// Without an author the picture path is empty and the bubble white.
NyMessageItem::NyMessageItem(NyUser* author, const NySafeHtml& text, int side, NyBaseModel* model)
    : NyTextRowItem(model)
    , messageAuthor(author)
    , bubbleSide(side)
    , picturePart(this, author ? author->getPicture() : QString(), pictureSize, false, false)
    , colour(author ? author->getColor() : QColor(Qt::white))
{
    NyLog::instance()->trace("NyMessageItem - ctor\n");
    if (author)
        textPart.setFont(author->getFont());
    // An empty text has nothing to type; typing it would only hold back the
    // first text set while the run lasts.
    textPart.setText(parseMessage(text), !text.isEmpty());
    // A status picture stands in until the author shows a real one.
    if (author && author->isDefaultPicture())
        connect(author, &NyUser::userPictureUpdate, this, &NyMessageItem::onUserPictureUpdate);
}

NyMessageItem::~NyMessageItem()
{
    NyLog::instance()->trace("NyMessageItem - dtor\n");
}

void NyMessageItem::setTopSpacing(int pixels)
{
    top = pixels;
    // A spacing counts in itemHeight, so the cached height no longer holds.
    measured = -1;
}

void NyMessageItem::setBottomSpacing(int pixels)
{
    bottom = pixels;
    measured = -1;
}

void NyMessageItem::setWidthMargin(int percent)
{
    margin = percent;
    measured = -1;
}

void NyMessageItem::setUserPicture(const QString& path)
{
    picturePart.setPicture(path, pictureSize, true, false);
    measured = -1;
}

void NyMessageItem::setMessage(const NySafeHtml& text, bool animate)
{
    textPart.setText(parseMessage(text), animate);
    measured = -1;
}

NySafeHtml NyMessageItem::parseMessage(const NySafeHtml& text)
{
    if (text.isMeAction()) {
        action = true;
        // Painted in the information colour of the theme shown, also after
        // a theme change: the colour is not written into the text.
        textPart.setColor(NyTextWidget::softTextPseudoColor);
        return text.meAction(QColor());
    }
    // The flag and colour are reset here, so a message changed from "/me" back to plain text loses
    // the action look.
    action = false;
    textPart.setColor(Qt::black);
    // Both colours are read from the markup as it came, before any span is rewritten.
    const QColor bubble = NyHtmlParser::getColor(text.html(), QStringLiteral("bubble-color"));
    const QColor ink = NyHtmlParser::getColor(text.html(), QStringLiteral("bubble-textColor"));
    // Only a colour the markup carries replaces the bubble colour; otherwise the colour stays as
    // it was, including one an earlier setMessage took from its markup.
    if (bubble != noColour)
        colour = bubble;
    if (ink == noColour)
        return text;
    // Only the markup's own span is rewritten: a near miss keeps its
    // private style name, which rich text ignores.
    return text.withSpanColour(QStringLiteral("bubble-textColor"), QStringLiteral("color"));
}

int NyMessageItem::heightForWidth(int width)
{
    if (width == measured)
        return itemHeight;
    // Integer per cent of the width, then 71 pixels for a message or 51 for an action: width 400
    // at 25 gives 400 - 100 - 71 = 229.
    const int available = width - (width * margin) / 100 - (action ? 51 : 71);
    // Too narrow for any text: measured again at the next width.
    if (available < 0)
        return itemHeight;
    documentWidth = available;
    NyMessageDocument* document = textDocument(true);
    const qreal documentHeight = document->size().height();
    // top counts only in the floor: a 20-pixel document with spacings 5 and 5 gives max(33, 42) =
    // 42.
    itemHeight = std::max(int(documentHeight) + bottom + 8, top + bottom + pictureSize.height());
    // 24 pixels of padding around the text's ideal width, 4 more for an action; the bubble is 4
    // pixels taller than the document.
    bubbleW = int(document->idealWidth() + 24 + (action ? 4 : 0));
    bubbleH = int(documentHeight + 4);
    measured = width;
    return itemHeight;
}

void NyMessageItem::draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&)
{
    const QRect r = option.rect;
    const int x1 = r.left();
    const int x2 = r.right();
    const int y2 = r.bottom();
    // -1 % 2 is -1, so negative odd sides go left too.
    const bool left = bubbleSide % 2 != 0;
    QRect pictureRect;
    QRect bubbleRect;
    if (left) {
        // QRect's corners are inclusive: 36 - 5 + 1 and 31 + 1 give the 32 by 32 box. The bubble
        // starts 5 pixels past the picture, and both bottoms sit bottom pixels above the row's
        // edge.
        pictureRect = QRect(QPoint(x1 + 5, y2 - bottom - 31), QPoint(x1 + 36, y2 - bottom));
        bubbleRect = QRect(QPoint(x1 + 42, y2 - bottom - bubbleH + 1), QPoint(x1 + 41 + bubbleW, y2 - bottom));
    } else {
        // The mirror of the left side: the picture ends 5 pixels inside the right edge and the
        // bubble ends 5 pixels before the picture.
        pictureRect = QRect(QPoint(x2 - 36, y2 - bottom - 31), QPoint(x2 - 5, y2 - bottom));
        bubbleRect = QRect(QPoint(x2 - 41 - bubbleW, y2 - bottom - bubbleH + 1), QPoint(x2 - 42, y2 - bottom));
    }
    // false reuses the layout of the last heightForWidth instead of laying the document out again.
    NyPainterController::instance()->paintBubbleText(*painter, textPart, textDocument(false), bubbleRect, colour,
                                                     left ? Qt::AlignLeft : Qt::AlignRight, action);
    picturePart.draw(painter, pictureRect, 0);
}

void NyMessageItem::onUserPictureUpdate(const QString& path)
{
    picturePart.setPicture(path, pictureSize, true, false);
    // While the author still has a default picture, the connection stays and a later update
    // replaces the picture again. The disconnect drops every connection from the author to this
    // row.
    if (messageAuthor && !messageAuthor->isDefaultPicture())
        disconnect(messageAuthor, nullptr, this, nullptr);
    update();
}

void NyMessageItem::clear()
{
    // The QPointer is null when the author is gone or there was none.
    if (messageAuthor)
        disconnect(messageAuthor, nullptr, this, nullptr);
    NyTextRowItem::clear();
}
