/*
 * Runs the login-and-password form of one account. CreatePage builds the banner, the two fields
 * and a hidden message line, fills the fields from the account and listens for Return on the host
 * list. The Confirm button or Return runs CheckParameters, which writes valid values to the
 * account, and then steps back. DeletePage removes the widgets and calls ApplyAccount, which uses
 * confirmed to keep or drop a new account, or to save an edited one and perhaps reconnect it.
 */
#include "settings/NyServiceList.h"

#include "app/NyClientController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyMessageWidget.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

NyServiceList::NyServiceList(NyMasterUser* owner, NyServiceInterpreter* service, int formMode)
    : mode(formMode)
    , account(service)
    , identity(owner)
{
    setTitle(tr("Service"));
    acceptsForward = false;
}

NyServiceList::~NyServiceList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyServiceList::DeletePage(nullptr);
    }
}

QString NyServiceList::localPartPattern()
{
    // Any run of characters except blanks and these signs, empty included: "jo.smith" fits, while
    // "jo smith" stops at the blank.
    return QStringLiteral("[^\\s\"&'/:<>@]*");
}

QString NyServiceList::domainPattern()
{
    // \p{L} and \p{N} take letters and digits of any script, so a domain such as "ex-ample.org"
    // fits.
    return QStringLiteral("[\\p{L}\\p{N}.\\-]*");
}

QString NyServiceList::loginPattern()
{
    return localPartPattern() + QStringLiteral("(@") + domainPattern() + QStringLiteral(")?");
}

void NyServiceList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyServiceList - CreatePage\n");
    if (account && account->isConnecting())
        account->Disconnect();

    // The password takes any character: real passwords hold signs and
    // letters of every script; only its length is bounded.
    loginValidator = new QRegularExpressionValidator(QRegularExpression(loginPattern()), this);

    if (footer) {
        NyButtonWidget* confirm = footer->addRightButton(tr("Confirm"));
        connect(confirm, &NyButtonWidget::buttonClicked, this, &NyServiceList::onConfirmService);
    }

    message = new NyMessageWidget(NySafeHtml(), QStringLiteral("nyData/nyIcon/iconNyvora.png"), false, 0, nullptr);

    loginEdit = new QLineEdit;
    loginEdit->setMaxLength(fieldLimit);
    loginEdit->setValidator(loginValidator);
    passwordEdit = new QLineEdit;
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setMaxLength(fieldLimit);

    banner = new NyPictureWidget(account ? account->getBanner() : QString(), QSize(0, 0));
    bannerRow = new NyStandardItemWidget(QString(), QString(), false);
    bannerRow->addWidget(banner, 0, Qt::AlignCenter);
    Q_EMIT addWidget(*bannerRow, 0, Qt::Alignment());

    loginRow = new NyStandardItemWidget(tr("Login :"), QString(), false);
    loginRow->addWidget(loginEdit, 10);
    Q_EMIT addWidget(*loginRow, 0, Qt::Alignment());

    passwordRow = new NyStandardItemWidget(tr("Pass :"), QString(), false);
    passwordRow->addWidget(passwordEdit, 10);
    Q_EMIT addWidget(*passwordRow, 0, Qt::Alignment());

    messageLine = new NyItemWidget;
    messageLine->addWidget(message, 0);
    Q_EMIT addWidget(*messageLine, 0, Qt::Alignment());
    messageLine->hide();

    // Filled only now, after both fields exist; UpdateFields does nothing without them.
    UpdateFields();
    // Reset on each showing, so a confirmation from an earlier visit never decides this one.
    confirmed = false;
    if (auto* list = qobject_cast<NyListWidget*>(host.data()))
        connect(list, &NyListWidget::keyPressed, this, &NyServiceList::onKeyPressed);
    loginEdit->setFocus(Qt::OtherFocusReason);
}

void NyServiceList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    // The host is read before the base call, so its key signal can still be dropped once the page
    // is left.
    QObject* leftHost = host.data();
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyServiceList - DeletePage\n");
    if (leftHost)
        disconnect(leftHost, nullptr, this, nullptr);
    delete message.data();
    delete banner.data();
    delete messageLine.data();
    delete bannerRow.data();
    for (QWidget* widget : { static_cast<QWidget*>(loginEdit.data()), static_cast<QWidget*>(passwordEdit.data()),
                             static_cast<QWidget*>(loginRow.data()), static_cast<QWidget*>(passwordRow.data()) })
        if (widget)
            widget->deleteLater();
    delete loginValidator.data();
    // Runs last, after the widgets are gone; it needs only account, identity, mode and confirmed.
    ApplyAccount();
}

void NyServiceList::UpdateFields()
{
    if (!account || !loginEdit || !passwordEdit)
        return;
    loginEdit->setText(account->getLogin());
    passwordEdit->setText(account->getPassword());
}

void NyServiceList::showError(const QString& text, NyStandardItemWidget* row)
{
    if (message)
        message->setText(NyHtmlSanitizer::clean(text), true);
    if (messageLine)
        messageLine->show();
    if (row)
        row->setHighlight(true);
}

bool NyServiceList::CheckParameters()
{
    if (!account || !loginEdit || !passwordEdit)
        return false;
    const QString oldLogin = account->getLogin();
    const QString oldPassword = account->getPassword();
    const QString login = loginEdit->text();
    const QString password = passwordEdit->text();

    // Checked first: a login held by another account of the identity is refused. The account's own
    // login passes, so an edit may keep it.
    NyServiceInterpreter* same = identity ? identity->getAccount(login) : nullptr;
    if (same && same != account) {
        showError(tr("Login already created."), loginRow);
        return false;
    }
    if (login.isEmpty()) {
        showError(tr("Please enter a login."), loginRow);
        return false;
    }
    if (password.isEmpty()) {
        showError(tr("Don't forget your Password."), passwordRow);
        return false;
    }
    // Values are written only once every check passes; a refused form leaves the account as it
    // was.
    account->setLogin(login);
    // Emitted here so the rows showing the account retitle themselves.
    Q_EMIT account->serviceLoginUpdated(login);
    account->setPassword(password);
    // Only an edit that changes something closes the account and calls SyncPrivacy: changing "a@x"
    // to "b@x" does, while confirming the same login and password does not.
    if (mode == 1 && (login != oldLogin || password != oldPassword)) {
        account->Close();
        account->SyncPrivacy();
    }
    return true;
}

void NyServiceList::ApplyAccount()
{
    if (!account)
        return;
    if (mode == 0) {
        // Leaving a new account's form any way but Confirm deletes the account; a confirmed one is
        // marked created and the identity is saved.
        if (confirmed) {
            account->setCreated(true);
            if (identity)
                identity->save();
        } else if (identity) {
            identity->deleteAccount(account);
        }
    } else if (confirmed) {
        account->Close();
        account->Save();
        // The account leaves its connection to take the new login or
        // password; one the user keeps ticked comes back with them, as it
        // would at the next log-in.
        const NyClientController* client = NyClientController::exists() ? NyClientController::instance() : nullptr;
        // Also needs a connected client whose current global user is this identity's; without one
        // the account stays closed.
        if (account->isEnabled() && identity && client && client->isConnected()
            && identity->globalUser == client->currentGlobalUser)
            account->Connect();
    }
}

void NyServiceList::onConfirmService()
{
    if (!CheckParameters())
        return;
    confirmed = true;
    // A new account's form steps back one page further than an edit form does.
    GoBack(mode == 0 ? 1 : 0);
}

void NyServiceList::onKeyPressed(QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Return)
        onConfirmService();
}
