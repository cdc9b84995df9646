/*
 * Lays out the login form and turns its text into userRegister signals when Ok is clicked.
 * cutLogins splits the lower-cased text. With the address check on, isFullAddress decides which
 * logins go out. onOkClicked either clears the box and confirms, or keeps only the refused logins
 * with the error line shown. Cancel and the close button both end in userRegisterCancel.
 */
#include "shell/forms/NyRegisterUserWidget.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QTextEdit>

NyRegisterUserWidget::NyRegisterUserWidget(QWidget* parent)
    : NyItemWidget(parent)
    , column(new NySettableColumnWidget(this))
    , titleLine(new NySettableLineWidget(column))
    , titleText(new NyTextWidget(tr("Add contacts:"), titleLine, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , textBox(new QTextEdit(column))
    , buttonLine(new NySettableLineWidget(column))
    , okButton(new NyButtonWidget(tr("Ok"), buttonLine))
    , cancelButton(new NyButtonWidget(tr("Cancel"), buttonLine))
    , closeButton(new NyButtonWidget(tr("x"), titleLine))
    , errorText(new NyTextWidget(QString(), column, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
{
    NyLog::instance()->trace("NyRegisterUserWidget - ctor\n");
    // Paired with removeTextWidget in the destructor.
    addTextWidget(titleText);
    textBox->setAcceptRichText(false);
    textBox->setFixedHeight(50);
    textBox->setMinimumWidth(200);
    closeButton->textWidget->setBold(true);
    errorText->setColor(QColor(200, 0, 0));
    errorText->hide();

    // Stretch 10 gives the title the spare width, pushing the close button to the right.
    titleLine->addWidget(titleText, 10, Qt::AlignLeft);
    titleLine->addWidget(closeButton, 0, Qt::AlignRight);
    column->addWidget(titleLine, 0);
    column->addWidget(textBox, 0);
    column->addWidget(errorText, 0);
    column->addWidget(buttonLine, 0, Qt::AlignRight);
    buttonLine->addWidget(okButton, 0, Qt::AlignRight);
    buttonLine->addWidget(cancelButton, 0, Qt::AlignRight);
    addWidget(column, 0);

    connect(okButton, &NyButtonWidget::buttonClicked, this, &NyRegisterUserWidget::onOkClicked);
    connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyRegisterUserWidget::onCancelClicked);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyRegisterUserWidget::onCancelClicked);
}

NyRegisterUserWidget::~NyRegisterUserWidget()
{
    NyLog::instance()->trace("NyRegisterUserWidget - ~NyRegisterUserWidget\n");
    removeTextWidget(titleText);
    disconnect();
}

QStringList NyRegisterUserWidget::cutLogins(const QString& text)
{
    QStringList logins;
    // Lower-cased once, so "Bob@Host" and "bob@host" emit the same login.
    const QString lower = text.toLower();
    QString current;
    for (const QChar c : lower) {
        // Runs of separators yield no empty login, because current is appended only when
        // non-empty; "a;b  c\n" gives "a", "b", "c". Tabs are not separators.
        if (c == QLatin1Char(' ') || c == QLatin1Char(';') || c == QLatin1Char('\n')) {
            if (!current.isEmpty())
                logins.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last login has no separator after it.
    if (!current.isEmpty())
        logins.append(current);
    return logins;
}

bool NyRegisterUserWidget::isFullAddress(const QString& login)
{
    const qsizetype at = login.indexOf(QLatin1Char('@'));
    // at <= 0 rejects a login without an at-sign (-1) or with an empty name ("@host" gives 0). A
    // different last index rejects a second at-sign: "a@b@c" has 1 and 3.
    if (at <= 0 || at != login.lastIndexOf(QLatin1Char('@')))
        return false;
    const QString server = login.mid(at + 1);
    // A server name: not empty, no resource, no empty label at either end.
    return !server.isEmpty() && !server.contains(QLatin1Char('/')) && !server.startsWith(QLatin1Char('.'))
        && !server.endsWith(QLatin1Char('.'));
}

void NyRegisterUserWidget::onOkClicked()
{
    NyLog::instance()->trace("NyRegisterUserWidget - onOkClicked\n");
    const QStringList logins = cutLogins(textBox->toPlainText());
    QStringList refused;
    for (const QString& login : logins) {
        // Logins that pass are emitted at once, even when others are refused later in the loop.
        if (addressCheck && !isFullAddress(login))
            refused.append(login);
        else
            Q_EMIT userRegister(login);
    }
    if (!refused.isEmpty()) {
        // The entries that went out leave the box; the others stay to be
        // completed.
        textBox->setPlainText(refused.join(QLatin1Char('\n')));
        errorText->setText(tr("Add the server part (name@server) to: %1").arg(refused.join(QStringLiteral(", "))));
        errorText->show();
        Q_EMIT userRegisterRefused(refused);
        // Returning here skips userRegisterConfirm, so an owner that closes on confirmation stays
        // open.
        return;
    }
    textBox->clear();
    errorText->setText(QString());
    errorText->hide();
    Q_EMIT userRegisterConfirm();
}

void NyRegisterUserWidget::onCancelClicked()
{
    NyLog::instance()->trace("NyRegisterUserWidget - onCancelClicked\n");
    Q_EMIT userRegisterCancel();
}
