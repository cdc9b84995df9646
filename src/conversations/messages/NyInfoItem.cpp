/*
 * Draws a conversation's system line as a rich-text row. The text component holds the text, and
 * its laid-out document lives in the global controller's cache, keyed on this item. heightForWidth
 * measures once per width. A text update clears the measured width, then either repaints the row
 * or asks the model to refresh the view when the height changed.
 */
#include "conversations/messages/NyInfoItem.h"

#include "core/NyGlobalController.h"
#include "core/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "widgets/listmodel/NyBaseModel.h"

NyInfoItem::NyInfoItem(const NySafeHtml& text, NyBaseModel* model)
    : NyBaseItem(model)
    , textPart(NySafeHtml(), this, false)
{
    connect(&textPart, &NyTextComponent::updateText, this, &NyInfoItem::onUpdateText);
    textPart.setText(text.inColour(NyStyle::instance()->softTextColor), true);
}

NyInfoItem::~NyInfoItem()
{
    // The cache is touched only while the controller still exists, since items can outlive it.
    if (NyGlobalController::exists())
        NyGlobalController::instance()->removeTextDocument(this);
}

NyMessageDocument* NyInfoItem::textDocument(bool refresh)
{
    bool created = false;
    NyMessageDocument* document = NyGlobalController::instance()->getTextDocument(this, &created);
    // A document just made by the cache gets the component's font before any text is laid out.
    if (created)
        document->setDefaultFont(textPart.font);
    if (refresh || created) {
        // Each of the two lays the whole document out again: the width goes
        // first, and only when it changed.
        if (document->textWidth() != documentWidth)
            document->setTextWidth(documentWidth);
        const QString shown = textPart.text();
        if (created || shown != documentHtml) {
            textPart.fillDocument(document);
            documentHtml = shown;
        }
    }
    return document;
}

int NyInfoItem::heightForWidth(int width)
{
    if (width == measured)
        return itemHeight;
    // Leaves 2 pixels on each side, matching the left + 2 offset in draw: a width of 300 lays the
    // text out at 296.
    documentWidth = width - 4;
    itemHeight = int(textDocument(true)->size().height());
    measured = width;
    return itemHeight;
}

void NyInfoItem::draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&)
{
    textPart.drawDocument(painter, QPoint(option.rect.left() + 2, option.rect.top()), textDocument(false));
}

void NyInfoItem::onUpdateText(const QString&)
{
    // Forces heightForWidth to measure again at the current width.
    measured = -1;
    const int before = itemHeight;
    if (heightForWidth(width()) == before)
        update();
    else if (model)
        model->refreshView();
}

void NyInfoItem::onEnter()
{
    textPart.takeTextBrowser(view());
    NyBaseItem::onEnter();
}

void NyInfoItem::updateWidgetGeometry(int width)
{
    textPart.hideTextBrowser();
    NyBaseItem::updateWidgetGeometry(width);
}

void NyInfoItem::clear()
{
    // The text component is cut off first, so no text update reaches a cleared item.
    disconnect(&textPart, nullptr, this, nullptr);
    NyBaseItem::clear();
}

void NyInfoItem::onShown()
{
    textPart.showTextBrowser();
}

void NyInfoItem::onHidden()
{
    textPart.hideTextBrowser();
}
