#pragma once

#include "model/NyUser.h"
#include "model/messages/NyTextRowItem.h"
#include "widgets/listmodel/NyPictureComponent.h"

#include <QColor>
#include <QPointer>
#include <QString>

// One message of a message list: the author's picture, 32 by 32 pixels, at
// one edge of the row and a speech bubble beside it. Side 1 (any odd side)
// puts both at the left edge, side 2 (any even side) at the right edge. The
// bubble takes the author's colour, or the colour the message markup
// carries; a "/me" action, whoever sent it, is drawn as plain bold text in
// the theme's information colour, without a bubble.
//
// The row keeps the picture and colours its author had when the message
// came, except that a status default picture gives way once to the author's
// first real picture. Height and bubble size are measured for one row width
// and kept until the width or the content changes.
class NyMessageItem : public NyTextRowItem
{
    Q_OBJECT
public:
    NyMessageItem(NyUser* author, const NySafeHtml& text, int side, NyBaseModel* model);
    ~NyMessageItem() override;

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    void clear() override;
    int heightForWidth(int width) override;

    // Neither repaints: the caller refreshes the model afterwards.
    void setTopSpacing(int pixels);
    void setBottomSpacing(int pixels);
    // The share of the row width, in per cent, that the text may not use.
    void setWidthMargin(int percent);
    void setUserPicture(const QString& path);
    void setMessage(const NySafeHtml& text, bool animate);
    // The text to show: the action form of a "/me" message, or the markup
    // with its text colour made visible. Takes the bubble colour and the
    // action flag from the markup on the way.
    NySafeHtml parseMessage(const NySafeHtml& text);

    NyUser* author() const { return messageAuthor; }
    int side() const { return bubbleSide; }
    int topSpacing() const { return top; }
    int bottomSpacing() const { return bottom; }
    int widthMargin() const { return margin; }
    int bubbleWidth() const { return bubbleW; }
    int bubbleHeight() const { return bubbleH; }
    const QColor& bubbleColor() const { return colour; }
    bool isAction() const { return action; }
    const NyPictureComponent& picture() const { return picturePart; }

public Q_SLOTS:
    void onUserPictureUpdate(const QString& path);

private:
    QPointer<NyUser> messageAuthor;
    int bubbleSide;
    NyPictureComponent picturePart;
    int top = 2;
    int bottom = 2;
    int margin = 25;
    int bubbleW = 0;
    int bubbleH = 0;
    QColor colour;
    bool action = false;
};
