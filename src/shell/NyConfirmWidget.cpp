/*
 * A confirm record's row adds a right-aligned line of two bold buttons under the row's column, the
 * first labelled by the record's confirmText or "Yes". A click disables both buttons and runs the
 * record's confirm or cancel. The row then asks to close, if it still exists. eventUpdated
 * relabels the buttons.
 */
#include "shell/NyConfirmWidget.h"

#include "core/NyLog.h"
#include "shell/NyConfirmEvent.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>

NyConfirmWidget::NyConfirmWidget(NyConfirmEvent* record, QWidget* parent)
    : NyEventItemWidget(record, parent)
    , confirmEvent(record)
{
    answers = new NySettableLineWidget(this);
    yesButton = new NyButtonWidget(yesText(), this);
    noButton = new NyButtonWidget(tr("No"), this);
    // A button without a text widget keeps its default weight.
    for (NyButtonWidget* button : { yesButton, noButton })
        if (button->textWidget)
            button->textWidget->setBold(true);
    answers->addWidget(yesButton, 0, Qt::AlignRight);
    answers->addWidget(noButton, 0, Qt::AlignRight);
    column->addWidget(answers, 0, Qt::AlignRight);
    connect(yesButton, &NyButtonWidget::buttonClicked, this, &NyConfirmWidget::onOk);
    connect(noButton, &NyButtonWidget::buttonClicked, this, &NyConfirmWidget::onCancel);
    // A language switch words the record again, and its answers with it.
    connect(record, &NyEvent::eventUpdated, this, &NyConfirmWidget::showAnswers);
}

QString NyConfirmWidget::yesText() const
{
    // confirmText is read on each call, so a reworded record shows its new label at the next
    // showAnswers.
    return confirmEvent->confirmText.isEmpty() ? tr("Yes") : confirmEvent->confirmText;
}

void NyConfirmWidget::showAnswers()
{
    yesButton->setText(yesText());
    noButton->setText(tr("No"));
}

void NyConfirmWidget::onOk()
{
    NyLog::instance()->trace("NyConfirmWidget - onOk\n");
    answer(true);
}

void NyConfirmWidget::onCancel()
{
    NyLog::instance()->trace("NyConfirmWidget - onCancel\n");
    answer(false);
}

void NyConfirmWidget::answer(bool yes)
{
    // A second click before the row goes must not answer twice.
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    // The answer's slot may delete this row, so a guarded pointer tells whether eventClose can
    // still be emitted with *this.
    QPointer<NyConfirmWidget> self(this);
    if (yes)
        confirmEvent->confirm();
    else
        confirmEvent->cancel();
    if (self)
        Q_EMIT eventClose(*this);
}
