/*
 * An inline yes-or-no page links the receiver's slot once, at construction. It builds its picture,
 * question and two buttons on each showing and takes them down when hidden. Clicks become
 * confirmItemClicked, 0 for Yes and 1 for No. When the host is an NyItemWidget, entering and
 * leaving the row recolours the question.
 */
#include "shell/NyConfirmItemList.h"

#include "core/NyLog.h"
#include "shell/NyConfirmConnect.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

NyConfirmItemList::NyConfirmItemList(QObject* receiver, const QString& slotText, const QString& questionText,
                                     const QString& icon)
    : question(questionText)
    , iconPath(icon)
{
    acceptsForward = false;
    NyConfirmConnect::link(this, receiver, slotText);
}

NyConfirmItemList::~NyConfirmItemList()
{
    // Only a shown page is taken down here: pageDelete goes out first, then DeletePage runs with
    // no next page.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyConfirmItemList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyConfirmItemList - CreatePage\n");

    // With an empty iconPath no picture is added and picture stays null.
    if (!iconPath.isEmpty()) {
        picture = new NyPictureWidget(iconPath, pictureSize, nullptr);
        Q_EMIT addWidget(*picture, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    questionText = new NyTextWidget(question, nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
    yesButton = new NyButtonWidget(tr("Yes"));
    noButton = new NyButtonWidget(tr("No"));
    Q_EMIT addWidget(*questionText, 10, Qt::AlignLeft | Qt::AlignTop);
    Q_EMIT addWidget(*yesButton, 0, Qt::AlignRight | Qt::AlignTop);
    Q_EMIT addWidget(*noButton, 0, Qt::AlignRight | Qt::AlignTop);

    // Both buttons share one slot, which tells them apart by address.
    connect(yesButton, &NyButtonWidget::buttonClicked, this, &NyConfirmItemList::onButtonClicked);
    connect(noButton, &NyButtonWidget::buttonClicked, this, &NyConfirmItemList::onButtonClicked);
    // Hover recolouring needs an NyItemWidget host; any other host gets no enter or leave
    // handling.
    if (auto* row = qobject_cast<NyItemWidget*>(host.data())) {
        connect(row, &NyItemWidget::entered, this, &NyConfirmItemList::onEntered);
        connect(row, &NyItemWidget::left, this, &NyConfirmItemList::onLeft);
    }
}

void NyConfirmItemList::DeletePage(NyPageList* next)
{
    // shown is read before the base teardown, and a page that was not shown stops right after it.
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyConfirmItemList - DeletePage\n");
    // Removes the host connections CreatePage made, so they do not pile up over repeated showings.
    if (auto* row = qobject_cast<NyItemWidget*>(host.data())) {
        disconnect(row, &NyItemWidget::entered, this, &NyConfirmItemList::onEntered);
        disconnect(row, &NyItemWidget::left, this, &NyConfirmItemList::onLeft);
    }
    for (NyButtonWidget* button : { yesButton.data(), noButton.data() })
        if (button)
            disconnect(button, nullptr, this, nullptr);
    // deleteLater keeps each widget alive until control returns to the event loop, so a teardown
    // started from a button's click does not delete that button under its own signal.
    for (QWidget* widget : { static_cast<QWidget*>(picture.data()), static_cast<QWidget*>(questionText.data()),
                             static_cast<QWidget*>(yesButton.data()), static_cast<QWidget*>(noButton.data()) }) {
        if (!widget)
            continue;
        widget->hide();
        widget->deleteLater();
    }
    picture = nullptr;
    questionText = nullptr;
    yesButton = nullptr;
    noButton = nullptr;
    NyLog::instance()->trace("NyConfirmItemList - DeletePage over\n");
}

void NyConfirmItemList::onButtonClicked(NyButtonWidget& button)
{
    NyLog::instance()->trace("NyConfirmItemList - onButtonClicked\n");
    // A click from any other button emits nothing.
    if (&button == yesButton.data())
        Q_EMIT confirmItemClicked(0);
    else if (&button == noButton.data())
        Q_EMIT confirmItemClicked(1);
}

void NyConfirmItemList::onEntered()
{
    NyLog::instance()->trace("NyConfirmItemList - onEntered\n");
    // Hover signals that come while the question widget is gone change nothing.
    if (questionText)
        questionText->setColor(Qt::white);
}

void NyConfirmItemList::onLeft()
{
    NyLog::instance()->trace("NyConfirmItemList - onLeft\n");
    if (questionText)
        questionText->setColor(QColor(0, 0, 0));
}
