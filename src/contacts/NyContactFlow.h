#pragma once

#include "model/NyContactController.h"
#include "widgets/boxes/NyFrameWidget.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class NyButtonWidget;
class NyContactUser;
class NyCoverFlow;
class NyGlobalUser;
class NyScrollBarWidget;
class NySearchWidget;
class NySeparatorWidget;
class NySettableColumnWidget;
class NySettableLineWidget;
class NySplitterWidget;
class NyTheme;
class NyTitle;
class NyUserInfo_widget;
class NyUserTitle;

// The "Contact flow" module page of a logged-in profile: every contact of
// the registry as a slide of a cover flow, in registry order, the contact at
// the centre detailed by a panel below and named by a bar floating over the
// flow. A title counts the contacts; a scroll bar and a search box move the
// flow; "+" gives the flow the whole height. While the registry is empty
// only the title shows. The panel and the bar follow the centre through a
// 10 ms timer, so a burst of changes redraws them once.
class NyContactFlow : public NyFrameWidget
{
    Q_OBJECT
public:
    NyContactFlow(NyGlobalUser* owner, QWidget* parent = nullptr);
    ~NyContactFlow() override;

    NyGlobalUser* getOwner() const { return owner; }
    NyTitle* getTitle() const { return title; }
    NySplitterWidget* getSplitter() const { return splitter; }
    NySettableColumnWidget* getFlowPane() const { return flowPane; }
    NySettableColumnWidget* getDetailPane() const { return detailPane; }
    NyCoverFlow* getFlow() const { return flow; }
    NyScrollBarWidget* getScrollBar() const { return scrollBar; }
    NySeparatorWidget* getSeparator() const { return separator; }
    NySearchWidget* getSearch() const { return search; }
    NyButtonWidget* getExpandButton() const { return expandButton; }
    NyUserInfo_widget* getInfo() const { return info; }
    NyUserTitle* getUserTitle() const { return userTitle; }
    NyContactUser* getCurrentContact() const;
    bool isRefreshPending() const { return refreshTimer.isActive(); }

    static constexpr int refreshDelay = 10;

public Q_SLOTS:
    // Words the title and the contact's panel again in the language now.
    void onLanguageChanged();
    // Centres a contact of the registry; a contact outside it changes nothing.
    void onContactHighlight(NyContactUser& contact);

private Q_SLOTS:
    void updateTitle();
    void onContactRegistered(NyContactUser& contact);
    void onContactUnregistered(NyContactUser& contact, uint oldIndex);
    void onContactUpdated(NyContactUser& contact, uint oldIndex);
    void onContactChanged(NyContactUser& contact, NyContactController::Change change);
    void onValueChanged(int value);
    void onSliderPressed();
    void onCenterIndexChanged(int index);
    void onFinalIndexChanged(int index);
    void onThemeApplied(NyTheme& theme);
    void onSearchChanged(const QString& text);
    void onExpandClicked();
    void onSetContactInfo();
    void onClientDisconnecting();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setContactInfo();
    void syncScrollBar();
    void createInfo();
    void deleteInfo();
    // Takes the panel and the bar away, whatever the registry holds.
    void dropInfo();
    void startRefresh();
    void setScrollMaximum();
    // While hidden, marks what waits for the page to show and returns true.
    bool followLater();
    // The slides, from the registry, after the page was hidden.
    void syncSlides();

    NyGlobalUser* owner;
    NySettableColumnWidget* column;
    NySplitterWidget* splitter;
    NySettableColumnWidget* flowPane;
    NySettableColumnWidget* detailPane;
    NySettableLineWidget* bar;
    NyTitle* title;
    NyCoverFlow* flow;
    NyScrollBarWidget* scrollBar;
    // Not owned: contacts belong to their accounts.
    QPointer<NyContactUser> current;
    NyUserInfo_widget* info = nullptr;
    NySeparatorWidget* separator;
    NySearchWidget* search;
    NyUserTitle* userTitle = nullptr;
    NyButtonWidget* expandButton;
    QTimer refreshTimer;
    // Since the last change that asked for a refresh.
    QElapsedTimer lastChange;
    QTimer titleTimer;
    // What waits for the page to show.
    bool titleStale = false;
    bool slidesStale = false;
};
