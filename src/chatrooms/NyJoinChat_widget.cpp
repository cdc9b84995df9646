#include "chatrooms/NyJoinChat_widget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>

NyJoinChat_widget::NyJoinChat_widget(NyGlobalUser* owner, bool openAtOnce, QWidget* parent)
    : NySettableColumnWidget(parent)
    , profile(owner)
{
    boxLayout()->setSpacing(0);
    if (openAtOnce)
        JoinChat();
    else
        showClosedRow();
}

NyJoinChat_widget::~NyJoinChat_widget() = default;

void NyJoinChat_widget::showClosedRow()
{
    joinChatRow = new NySettableLineWidget;
    joinChatButton = new NyButtonWidget(tr("+ chat"));
    joinChatRow->addWidget(joinChatButton, 0, Qt::AlignLeft);
    joinChatRow->addStretch(10);
    addWidget(joinChatRow);
    connect(joinChatButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onJoinChat);
}

void NyJoinChat_widget::dropClosedRow()
{
    if (!joinChatRow)
        return;
    removeWidget(joinChatRow);
    joinChatRow->hide();
    joinChatRow->deleteLater();
    joinChatRow = nullptr;
    joinChatButton = nullptr;
}

void NyJoinChat_widget::JoinChat()
{
    if (isOpen() || !profile || profile->getXmppAccounts().isEmpty())
        return;
    NyLog::instance()->trace("NyJoinChat_widget - JoinChat\n");
    dropClosedRow();

    titleRow = new NyExpandItemWidget(tr("Join a chat"), QString());
    titleRow->setLocked(true);
    closeButton = new NyButtonWidget(tr("x"));
    if (closeButton->textWidget)
        closeButton->textWidget->setBold(true);
    titleRow->addWidget(closeButton, 0, Qt::AlignRight);
    addWidget(titleRow);

    buttonRow = new NySettableLineWidget;
    buttonRow->boxLayout()->setContentsMargins(2, 2, 2, 2);
    buttonRow->addStretch(10);
    cancelButton = new NyButtonWidget(tr("Cancel"));
    buttonRow->addWidget(cancelButton, 0, Qt::AlignRight);
    addWidget(buttonRow);

    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onReset);
    connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyJoinChat_widget::onReset);
}

void NyJoinChat_widget::onJoinChat()
{
    JoinChat();
}

void NyJoinChat_widget::onReset()
{
    NyLog::instance()->trace("NyJoinChat_widget - onReset\n");
    if (isOpen()) {
        for (QWidget* row : { static_cast<QWidget*>(titleRow), static_cast<QWidget*>(buttonRow) }) {
            removeWidget(row);
            row->hide();
            row->disconnect(this);
            row->deleteLater();
        }
        titleRow = nullptr;
        closeButton = nullptr;
        buttonRow = nullptr;
        cancelButton = nullptr;
        showClosedRow();
    }
    Q_EMIT reseted();
}

void NyJoinChat_widget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = NyStyle::instance()->borderColor;
    fill.setAlpha(50);
    NyPainterController::instance()->paintRect(painter, rect(), fill, false);
}
