#pragma once

#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyTextComponent.h"

#include <QString>

class NyMessageDocument;

// A row of a message list whose rich text is laid out in a document kept in
// the global document cache and typed out like a message. Over the row the
// shared text browser takes the text, so that it can be selected and its
// links followed. The row derived from it measures its own height for one
// row width and keeps it until the width or the text changes.
class NyTextRowItem : public NyBaseItem
{
    Q_OBJECT
public:
    ~NyTextRowItem() override;

    void onEnter() override;
    void updateWidgetGeometry(int width) override;
    void clear() override;
    void onShown() override;
    void onHidden() override;

    // The row's laid-out document, kept in the global document cache.
    NyMessageDocument* textDocument(bool refresh);

    const NyTextComponent& text() const { return textPart; }
    int measuredWidth() const { return measured; }
    int textWidth() const { return documentWidth; }

public Q_SLOTS:
    void onUpdateText(const QString& text);

protected:
    explicit NyTextRowItem(NyBaseModel* model);

    NyTextComponent textPart;
    // The row width the height was measured for; -1 to measure again.
    int measured = -1;
    int documentWidth = 0;

private:
    // The HTML last given to the cached document, so that an unchanged text
    // is not parsed again.
    QString documentHtml;
};
