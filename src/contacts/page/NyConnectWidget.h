#pragma once

#include "core/NyTypes.h"
#include "widgets/controls/NyItemWidget.h"

#include <QPointer>

class NyAnimationWidget;
class NyButtonWidget;
class NyServiceInterpreter;
class NyTextWidget;

// The line at the top of an account's contact list that says how far the
// account is from being connected, with a loading animation while it
// connects and a button that starts or cancels the connection. It hides
// itself once the account is connected. The button also decides whether the
// account connects by itself at the next log-in, through its enabled flag.
class NyConnectWidget : public NyItemWidget
{
    Q_OBJECT
public:
    explicit NyConnectWidget(NyServiceInterpreter* account, QWidget* parent = nullptr);
    ~NyConnectWidget() override;

    NyServiceInterpreter* getAccount() const { return account.data(); }
    NyTextWidget* getStateText() const { return stateText; }
    NyButtonWidget* getButton() const { return button; }
    NyAnimationWidget* getAnimation() const { return animation; }

public Q_SLOTS:
    void onServiceUpdated(serviceStatus status);
    void onButtonClicked();

private:
    // The account belongs to its identity and may go first.
    QPointer<NyServiceInterpreter> account;
    NyTextWidget* stateText;
    NyButtonWidget* button;
    NyAnimationWidget* animation;
};
