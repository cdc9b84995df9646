#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>

class NyButtonWidget;
class NyPageList;
class NyTextWidget;

// The header bar of a titled page: a previous-page button named after the
// back page, the page title kept centred, and a next-page button that is
// built but never shown.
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
    void paintEvent(QPaintEvent* event) override;
};
