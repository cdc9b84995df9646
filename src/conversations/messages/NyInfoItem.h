#pragma once

#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyTextComponent.h"

#include <QString>

class NyMessageDocument;
class NySafeHtml;

// A system line of a conversation, such as a notice from the server: rich
// text across the whole row in the style's information colour of the moment
// the row was made, typed out like a message.
class NyInfoItem : public NyBaseItem
{
    Q_OBJECT
public:
    NyInfoItem(const NySafeHtml& text, NyBaseModel* model);
    ~NyInfoItem() override;

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    void onEnter() override;
    void updateWidgetGeometry(int width) override;
    void clear() override;
    void onShown() override;
    void onHidden() override;
    int heightForWidth(int width) override;

    // The row's laid-out document, kept in the global document cache.
    NyMessageDocument* textDocument(bool refresh);

    const NyTextComponent& text() const { return textPart; }
    int measuredWidth() const { return measured; }
    int textWidth() const { return documentWidth; }

public Q_SLOTS:
    void onUpdateText(const QString& text);

private:
    NyTextComponent textPart;
    int measured = -1;
    int documentWidth = 0;
    // The HTML last given to the cached document.
    QString documentHtml;
};
