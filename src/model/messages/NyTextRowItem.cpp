/*
 * The base of rows whose text lives in a document from the global cache. textDocument(true) lays
 * that document out at documentWidth and refills it only when the text changed. draw reuses that
 * layout through textDocument(false). New text from the component makes the row measure again. The
 * row then repaints alone, or the whole view refreshes when its height changed.
 */
#include "model/messages/NyTextRowItem.h"

#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "widgets/listmodel/NyBaseModel.h"

NyTextRowItem::NyTextRowItem(NyBaseModel* model)
    : NyBaseItem(model)
    , textPart(NySafeHtml(), this, false)
{
    connect(&textPart, &NyTextComponent::updateText, this, &NyTextRowItem::onUpdateText);
}

NyTextRowItem::~NyTextRowItem()
{
    if (NyGlobalController::exists())
        NyGlobalController::instance()->removeTextDocument(this);
}

NyMessageDocument* NyTextRowItem::textDocument(bool refresh)
{
    bool created = false;
    NyMessageDocument* document = NyGlobalController::instance()->getTextDocument(this, &created);
    // A new document gets the component's font before it is filled.
    if (created)
        document->setDefaultFont(textPart.font);
    if (refresh || created) {
        // Each of the two lays the whole document out again: the width goes
        // first, and only when it changed.
        if (document->textWidth() != documentWidth)
            document->setTextWidth(documentWidth);
        const QString shown = textPart.text();
        // A new document is filled even when documentHtml still matches, because the old HTML went
        // with the document that was dropped.
        if (created || shown != documentHtml) {
            textPart.fillDocument(document);
            documentHtml = shown;
        }
    }
    return document;
}

void NyTextRowItem::onUpdateText(const QString&)
{
    measured = -1;
    const int before = itemHeight;
    // With an unchanged height only this row repaints; otherwise the view refreshes so that the
    // rows below move.
    if (heightForWidth(width()) == before)
        update();
    else if (model)
        model->refreshView();
}

void NyTextRowItem::onEnter()
{
    // The borrowed browser lets the text be selected and its links followed.
    textPart.takeTextBrowser(view());
    NyBaseItem::onEnter();
}

void NyTextRowItem::updateWidgetGeometry(int width)
{
    textPart.hideTextBrowser();
    NyBaseItem::updateWidgetGeometry(width);
}

void NyTextRowItem::clear()
{
    disconnect(&textPart, nullptr, this, nullptr);
    NyBaseItem::clear();
}

void NyTextRowItem::onShown()
{
    textPart.showTextBrowser();
}

void NyTextRowItem::onHidden()
{
    textPart.hideTextBrowser();
}
