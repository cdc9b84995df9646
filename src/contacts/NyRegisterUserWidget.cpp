/*
 * Builds a small form for adding contacts by name and turns its buttons into signals: "Ok" splits
 * the typed text into names, sends each one, then confirms, while "x" and "Cancel" both cancel.
 */
#include "contacts/NyRegisterUserWidget.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

NyRegisterUserWidget::NyRegisterUserWidget(QWidget* parent)
    : NyItemWidget(parent)
    , title(new NyTextWidget(tr("Add contacts:")))
    , closeButton(new NyButtonWidget(tr("x")))
    , textBox(new QPlainTextEdit)
    , okButton(new NyButtonWidget(tr("Ok")))
    , cancelButton(new NyButtonWidget(tr("Cancel")))
{
    // A form, not a clickable line.
    backgroundEnabled = false;
    auto* column = new NySettableColumnWidget;
    auto* titleLine = new NySettableLineWidget;
    // The title takes the spare width, which pushes the close button to the right edge.
    titleLine->addWidget(title, 10);
    titleLine->addWidget(closeButton, 0, Qt::AlignRight);
    column->addWidget(titleLine);
    // A fixed 50-pixel box keeps the form short; 200 pixels is its least width.
    textBox->setFixedHeight(50);
    textBox->setMinimumWidth(200);
    column->addWidget(textBox);
    auto* buttons = new NySettableLineWidget;
    // The stretch pushes "Ok" and "Cancel" to the right.
    buttons->addStretch(10);
    buttons->addWidget(okButton, 0, Qt::AlignRight);
    buttons->addWidget(cancelButton, 0, Qt::AlignRight);
    column->addWidget(buttons);
    addWidget(column, 10);
    connect(okButton, &NyButtonWidget::buttonClicked, this, &NyRegisterUserWidget::onConfirm);
    connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyRegisterUserWidget::onCancel);
    // The close button does exactly what "Cancel" does.
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyRegisterUserWidget::onCancel);
}

NyRegisterUserWidget::~NyRegisterUserWidget() = default;

void NyRegisterUserWidget::setTitle(const QString& text)
{
    title->setText(text);
}

void NyRegisterUserWidget::setCloseButtonHidden(bool hidden)
{
    closeButton->setVisible(!hidden);
}

void NyRegisterUserWidget::focusTextBox()
{
    textBox->setFocus(Qt::OtherFocusReason);
}

QStringList NyRegisterUserWidget::names(const QString& text)
{
    // Built once and shared by every call. Lower-casing comes first, so "Ann;;BOB" gives "ann" and
    // "bob".
    static const QRegularExpression separators(QStringLiteral("[ ;\\n]+"));
    return text.toLower().split(separators);
}

void NyRegisterUserWidget::onConfirm()
{
    NyLog::instance()->trace("NyRegisterUserWidget - onConfirm\n");
    const QStringList typed = names(textBox->toPlainText());
    // One userRegister per name, in typed order, all before userRegisterConfirm, so a listener to
    // the confirmation has already received every name.
    for (const QString& name : typed)
        Q_EMIT userRegister(name);
    textBox->clear();
    Q_EMIT userRegisterConfirm();
}

void NyRegisterUserWidget::onCancel()
{
    Q_EMIT userRegisterCancel();
}
