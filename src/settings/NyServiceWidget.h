#pragma once

#include "core/NyTypes.h"
#include "widgets/controls/NyStandardItemWidget.h"

#include <QMetaObject>
#include <QPointer>

class NyButtonWidget;
class NyContextualView;
class NyServiceInterpreter;

// The row of one account in an account list: a check box that connects or
// disconnects it, its icon and login, and a dot with its connection state.
// While the pointer is over the row a "+" opens the account's option menu;
// a double click asks to edit the account.
//
// The option menu belongs to the account and every list shows rows of it,
// so a row listens to the menu only while it is the row that opened it: a
// choice made there never reaches the account's rows in other lists.
class NyServiceWidget : public NyStandardItemWidget
{
    Q_OBJECT
public:
    NyServiceWidget(NyServiceInterpreter* account, QWidget* parent = nullptr);
    ~NyServiceWidget() override;

    NyServiceInterpreter* getAccount() const { return account; }
    NyButtonWidget* getMoreButton() const;
    NyPictureWidget* getStatusDot() const { return statusDot; }
    NyContextualView* getPopUpView() const;
    // The state the dot shows: Online, Away or Offline.
    Status shownStatus() const { return dotStatus; }
    // "Reconnecting...", shown while a lost connection is brought back.
    NyTextWidget* getStateText() const { return stateText; }

Q_SIGNALS:
    void serviceDelete(NyServiceWidget& row);
    void serviceModify(NyServiceWidget& row);

public Q_SLOTS:
    void onServiceLoginUpdated(const QString& login);
    void onStateClicked(bool checked);
    void onServiceStatusUpdated(serviceStatus status);
    void onModifyService();
    void onDeleteService();
    virtual void onMoreClicked();
    virtual void onViewHidden(NyContextualView& view);
    void onServiceClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showStatus();
    // Stops hearing the option menu, unless the row opened it again meanwhile.
    void releaseMenu();

    NyServiceInterpreter* account;
    QPointer<NyButtonWidget> moreButton;
    NyPictureWidget* statusDot;
    NyTextWidget* stateText;
    QPointer<NyContextualView> popUpView;
    Status dotStatus = Offline;
    QMetaObject::Connection modifyLink;
    QMetaObject::Connection deleteLink;
};
