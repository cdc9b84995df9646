#include "contacts/page/NyConnectWidget.h"

#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyAnimationWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

NyConnectWidget::NyConnectWidget(NyServiceInterpreter* shown, QWidget* parent)
    : NyItemWidget(parent)
    , account(shown)
    , stateText(new NyTextWidget(QString(), this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    // Every state that shows the button gives it its own text first.
    , button(new NyButtonWidget(tr("Connect"), this))
    , animation(new NyAnimationWidget(QStringLiteral("nyData/nyIcon/gifLoading.gif"), this))
{
    NyLog::instance()->trace("NyConnectWidget - ctor\n");
    addWidget(animation, 0);
    addWidget(stateText, 10, Qt::AlignLeft);
    addWidget(button, 0, Qt::AlignRight);
    backgroundEnabled = false;
    if (account) {
        onServiceUpdated(account->getStatus());
        connect(account, &NyServiceInterpreter::serviceStatusUpdated, this, &NyConnectWidget::onServiceUpdated);
    }
    connect(button, &NyButtonWidget::buttonClicked, this, &NyConnectWidget::onButtonClicked);
}

NyConnectWidget::~NyConnectWidget()
{
    NyLog::instance()->trace("NyConnectWidget - ~NyConnectWidget\n");
    disconnect();
}

void NyConnectWidget::onServiceUpdated(serviceStatus status)
{
    NyLog::instance()->trace("NyConnectWidget - onServiceUpdated\n");
    bool stripShown = true;
    switch (status) {
    case SERVICE_DISCONNECTED:
        stateText->setText(tr("Disconnected"));
        button->setText(tr("Connect"));
        button->show();
        animation->hide();
        break;
    case SERVICE_DISCONNECTING:
        stateText->setText(tr("Disconnecting..."));
        button->hide();
        animation->hide();
        break;
    case SERVICE_CONNECTING:
        // A lost connection being brought back; "Cancel" ends the tries.
        stateText->setText(account && account->isReconnecting() ? tr("Reconnecting...") : tr("Connecting..."));
        button->setText(tr("Cancel"));
        button->show();
        animation->show();
        break;
    case SERVICE_CONNECTED:
        stateText->setText(tr("Connected"));
        animation->hide();
        stripShown = false;
        break;
    default:
        return;
    }
    if (!stripShown)
        hide();
    // A strip without parent yet is shown with the page that takes it;
    // showing it now would make it a window of its own.
    else if (parentWidget())
        show();
}

void NyConnectWidget::onButtonClicked()
{
    NyLog::instance()->trace("NyConnectWidget - onButtonClicked\n");
    if (!account)
        return;
    // Connecting first: an account connected from here connects again at
    // the next log-in, and one cancelled here stays off.
    switch (account->getStatus()) {
    case SERVICE_DISCONNECTED:
        account->Connect();
        account->setEnabled(true);
        break;
    case SERVICE_CONNECTING:
        account->Disconnect();
        account->setEnabled(false);
        break;
    default:
        break;
    }
}
