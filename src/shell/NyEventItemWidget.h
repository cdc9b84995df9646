#pragma once

#include "core/NySafeHtml.h"
#include "widgets/controls/NyItemWidget.h"

class NyButtonWidget;
class NyEvent;
class NyInfoWidget;
class NyPictureWidget;
class NySettableColumnWidget;
class NyTextWidget;

// One row of the events page: the record's picture, its title and its text,
// and an "x" in the top right corner while the mouse is over the row.
class NyEventItemWidget : public NyItemWidget
{
    Q_OBJECT
public:
    // Shown characters of the record's text at most: a longer one is cut.
    static constexpr int descriptionLimit = 500;

    NyEventItemWidget(NyEvent* event, QWidget* parent = nullptr);
    ~NyEventItemWidget() override;

    // The row keeps its text colours when hovered or selected.
    void updateTextColors() override;

    // Not owned.
    NyEvent* event;
    NyPictureWidget* picture;
    NySettableColumnWidget* column;
    NyTextWidget* titleText;
    NyInfoWidget* description;
    // Only while the mouse is over the row.
    NyButtonWidget* closeButton = nullptr;

Q_SIGNALS:
    void eventClose(NyEventItemWidget& item);

public Q_SLOTS:
    void onClose();
    void onEventUpdated(NyEvent& record);
    void onClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCloseButton();
    // The record's text as the row shows it.
    NySafeHtml shownDescription() const;
};
