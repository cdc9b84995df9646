#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>

class NyButtonWidget;
class QSpacerItem;
class NyPageList;
class NyTextWidget;

// The header bar of a titled page: a previous-page button named after the
// back page, the page title kept centred, and a next-page button that is
// built but never shown. A title too wide to stay centred beside the button
// moves towards the free side rather than being cut.
class NyListTitle : public NySettableLineWidget
{
    Q_OBJECT
public:
    NyListTitle(NyPageList* page, QWidget* parent = nullptr);
    ~NyListTitle() override;

    void layoutTitle();
    void showNavigation();
    void hideNavigation();

    QPointer<NyPageList> page;
    NyTextWidget* titleText;
    NyButtonWidget* previousButton;
    NyButtonWidget* nextButton;

public Q_SLOTS:
    void onPreviousClick();
    void onNextClick();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes the space right of the title: as wide as the previous button,
    // so the title is centred, less what the whole title needs.
    void balanceTitle();

    // The space right of the title, owned by the layout; null without a
    // previous button.
    QSpacerItem* balance = nullptr;
};
