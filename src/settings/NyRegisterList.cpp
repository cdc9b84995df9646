/*
 * Builds the registration form in CreatePage, emits its lines to the host through addWidget, and
 * runs one account registration at a time. The edits write straight into the profile (login,
 * password) and the main identity's nick, while the server and the retyped password live in
 * members, so a rebuilt form shows what was typed. onRegisterAccount checks the fields, hides the
 * form, adds an account to the main identity and starts the timer. The account's status and notice
 * signals then lead to succeed, a repeated request or showError. stopRegistration undoes an
 * attempt, and DeletePage also decides, on a backward leave, whether the profile is kept or
 * deleted.
 */
#include "settings/NyRegisterList.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyConfigFile.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "settings/NyAdvancedList.h"
#include "settings/NyServiceList.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "widgets/controls/NyAnimationWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>

namespace {

// A public server that accepts in-band registration.
const QString builtInServer = QStringLiteral("yax.im");

// Null when the controller has no client view, so callers check the card before using it.
NyMasterUserGraphicWidget* headerCard()
{
    NyClientView* view = NyClientController::instance()->getClientView();
    return view ? view->headerCard : nullptr;
}

// Every edit is capped at fieldLimit (200) characters; a null validator leaves the field open to
// any character, and hidden switches to password echo.
QLineEdit* makeEdit(QRegularExpressionValidator* validator, bool hidden)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(NyRegisterList::fieldLimit);
    if (validator)
        edit->setValidator(validator);
    if (hidden)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// A null content gives a row holding only its label, which the address row fills itself
// afterwards; otherwise the content takes a stretch of 10.
NyStandardItemWidget* makeRow(const QString& text, QWidget* content)
{
    auto* row = new NyStandardItemWidget(text, QString(), false);
    if (content)
        row->addWidget(content, 10);
    return row;
}

// Locked so the header cannot be folded; it only labels the rows below it.
NyExpandItemWidget* makeHeader(const QString& text)
{
    auto* header = new NyExpandItemWidget(text, QString());
    header->setLocked(true);
    return header;
}

// A line without background holding a bold text centred in it.
NyItemWidget* makeStatusLine(QPointer<NyTextWidget>& text)
{
    // The text is stored in the caller's pointer before the line is returned, so the page can
    // later set statusTitle or statusText through its own member.
    text = new NyTextWidget(QString());
    text->setBold(true);
    auto* line = new NyItemWidget;
    line->backgroundEnabled = false;
    line->addWidget(text, 0, Qt::AlignCenter);
    return line;
}

// Tolerates null, which matters because every page widget is a QPointer that is null before
// CreatePage and after deletion.
void showWidget(QWidget* widget, bool on)
{
    if (widget)
        widget->setVisible(on);
}

}

// The advanced page is made once here and kept across showings; each CreatePage only hands it to a
// new section, and the destructor deletes it.
NyRegisterList::NyRegisterList(NyGlobalUser* owner)
    : profile(owner)
    , server(defaultServer())
    , advancedPage(new NyAdvancedList(owner))
{
    setTitle(tr("Register"));
    enterDirection = 2;
    backDirection = 3;
    acceptsForward = false;
}

NyRegisterList::~NyRegisterList()
{
    // A page destroyed while shown first tells its host and tears down its widgets as a normal
    // leave would; stopRegistration then drops any attempt still running.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyRegisterList::DeletePage(nullptr);
    }
    stopRegistration();
    delete advancedPage;
}

QString NyRegisterList::defaultServer()
{
    // The file is read on every call, so a changed setting is seen at the next build.
    const QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
    const QString value = settings.value(QStringLiteral("register/defaultServer")).toString().trimmed();
    // Only a domain name is offered; anything else in the file is ignored.
    const QRegularExpression domain(QRegularExpression::anchoredPattern(NyServiceList::domainPattern()));
    // An empty value, one longer than fieldLimit (200), or one the anchored domain pattern does
    // not match as a whole all fall back to builtInServer.
    if (value.isEmpty() || value.size() > fieldLimit || !domain.match(value).hasMatch())
        return builtInServer;
    return value;
}

void NyRegisterList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyRegisterList - CreatePage\n");
    // Cleared on each build, so a profile is never kept because of a notice from an earlier
    // showing.
    registered = false;
    loginValidator =
        new QRegularExpressionValidator(QRegularExpression(NyServiceList::localPartPattern()), this);
    serverValidator = new QRegularExpressionValidator(QRegularExpression(NyServiceList::domainPattern()), this);

    // Without a footer both buttons stay null, and every later use checks them; Cancel starts
    // hidden and appears only once registering starts.
    if (footer) {
        leftButton = footer->addLeftButton(tr("Cancel"));
        connect(leftButton, &NyButtonWidget::buttonClicked, this, &NyRegisterList::onCancelAccount);
        leftButton->hide();
        registerButton = footer->addRightButton(tr("Register"));
        connect(registerButton, &NyButtonWidget::buttonClicked, this, &NyRegisterList::onRegisterAccount);
    }

    banner = new NyPictureWidget(QStringLiteral("nyData/nyLogo/bannerNyvora.png"), QSize(0, 0));
    bannerLine = new NyItemWidget;
    bannerLine->addWidget(banner, 0);

    accountHeader = makeHeader(tr("Account"));

    // Logins and servers take the characters of an address; a password
    // takes any character, up to the length limit.
    loginEdit = makeEdit(loginValidator, false);
    loginRow = makeRow(tr("Login :"), loginEdit);
    connect(loginEdit, &QLineEdit::textChanged, this, &NyRegisterList::onLoginChanged);

    serverEdit = makeEdit(serverValidator, false);
    // Set before the slot is connected, so this does not touch server; the saved value replaces it
    // at the end of the build.
    serverEdit->setText(defaultServer());
    serverRow = makeRow(tr("Server :"), serverEdit);
    connect(serverEdit, &QLineEdit::textChanged, this, &NyRegisterList::onServerChanged);

    addressText = new NyTextWidget(QString(), nullptr, QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    addressText->setBold(true);
    // qMax keeps the index at 0 for an empty row; otherwise the stretch goes in front of the last
    // item, the address text added just before.
    addressRow = makeRow(tr("Address :"), nullptr);
    addressRow->addWidget(addressText, 0);
    addressRow->addTextWidget(addressText);
    addressRow->insertStretch(uint(qMax(0, addressRow->count() - 1)), 10);

    passHeader = makeHeader(tr("Pass"));
    passEdit = makeEdit(nullptr, true);
    passRow = makeRow(tr("Pass :"), passEdit);
    connect(passEdit, &QLineEdit::textChanged, this, &NyRegisterList::onPassChanged);
    rePassEdit = makeEdit(nullptr, true);
    rePassRow = makeRow(tr("Retype pass :"), rePassEdit);
    connect(rePassEdit, &QLineEdit::textChanged, this, &NyRegisterList::onRePassChanged);

    // The placeholder text is replaced by checkParameter before the message line is ever shown.
    message = new NyMessageWidget(NyHtmlSanitizer::escape(QStringLiteral("default")),
                                  QStringLiteral("nyData/nyIcon/iconNyvora.png"), false, 0, nullptr);
    messageLine = new NyItemWidget;
    messageLine->addWidget(message, 0);

    advancedSection = new NyExpandWidget(tr("Advanced"), QString());
    // advancedOpen holds the fold state saved by the last DeletePage, so the section reopens as
    // the user left it.
    if (!advancedOpen)
        advancedSection->collapse();
    advancedPage->navigationReceiver = host.data();
    advancedSection->setPage(*advancedPage);

    statusTitleLine = makeStatusLine(statusTitle);
    animation = new NyAnimationWidget(QStringLiteral("nyData/nyIcon/gifLoading.gif"));
    animationLine = new NyItemWidget;
    animationLine->backgroundEnabled = false;
    animationLine->addWidget(animation, 0, Qt::AlignCenter);
    statusLine = makeStatusLine(statusText);

    // The emission order sets the order of the lines on the page; only the animation line is
    // centred.
    for (QWidget* line :
         { static_cast<QWidget*>(bannerLine.data()), static_cast<QWidget*>(accountHeader.data()),
           static_cast<QWidget*>(loginRow.data()), static_cast<QWidget*>(serverRow.data()),
           static_cast<QWidget*>(addressRow.data()), static_cast<QWidget*>(passHeader.data()),
           static_cast<QWidget*>(passRow.data()), static_cast<QWidget*>(rePassRow.data()),
           static_cast<QWidget*>(messageLine.data()), static_cast<QWidget*>(advancedSection.data()),
           static_cast<QWidget*>(statusTitleLine.data()) })
        Q_EMIT addWidget(*line, 0, Qt::Alignment());
    Q_EMIT addWidget(*animationLine, 0, Qt::AlignCenter);
    Q_EMIT addWidget(*statusLine, 0, Qt::Alignment());
    // Hidden until needed: the address until there is text, the message until a check fails, the
    // status lines until registering starts.
    for (QWidget* hidden : { static_cast<QWidget*>(addressRow.data()), static_cast<QWidget*>(messageLine.data()),
                             static_cast<QWidget*>(statusTitleLine.data()),
                             static_cast<QWidget*>(animationLine.data()), static_cast<QWidget*>(statusLine.data()) })
        hidden->hide();

    // Lets Return in the host list start the registration.
    listenToHost(true);
    connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
            &NyRegisterList::onLanguageChanged);

    NyMasterUser* identity = profile ? profile->mainMasterUser : nullptr;
    if (NyMasterUserGraphicWidget* card = headerCard(); card && identity)
        card->setMasterUser(identity);

    // These texts are set after the connects, so the change slots run: the profile and nick are
    // written back and the address row is computed. Login and password come back from the profile,
    // so a rebuild keeps what was typed.
    loginEdit->setText(identity ? identity->getNick() : QString());
    serverEdit->setText(server);
    passEdit->setText(profile ? profile->pass : QString());
    rePassEdit->setText(retypedPass);
    loginEdit->setFocus(Qt::OtherFocusReason);
}

void NyRegisterList::listenToHost(bool on)
{
    // Only a NyListWidget host has keyPressed; other hosts get no key handling. UniqueConnection
    // keeps a repeated call from connecting the slot twice.
    auto* list = qobject_cast<NyListWidget*>(host.data());
    if (!list)
        return;
    if (on)
        connect(list, &NyListWidget::keyPressed, this, &NyRegisterList::onKeyPressed, Qt::UniqueConnection);
    else
        disconnect(list, &NyListWidget::keyPressed, this, &NyRegisterList::onKeyPressed);
}

// --- The form ---------------------------------------------------------------------

void NyRegisterList::onLoginChanged(const QString& text)
{
    // Stored both as profile->login and as the identity's nick; updateAddress reads the nick.
    if (!profile)
        return;
    profile->login = text;
    if (profile->mainMasterUser)
        profile->mainMasterUser->setNick(text);
    updateAddress();
}

void NyRegisterList::onServerChanged(const QString& text)
{
    // Kept in a member so the server survives rebuilds of the page.
    server = text;
    updateAddress();
}

void NyRegisterList::onPassChanged(const QString& text)
{
    if (profile)
        profile->pass = text;
}

void NyRegisterList::onRePassChanged(const QString& text)
{
    retypedPass = text;
}

void NyRegisterList::updateAddress()
{
    if (!addressRow || !addressText || !serverEdit)
        return;
    const QString nick = profile && profile->mainMasterUser ? profile->mainMasterUser->getNick() : QString();
    const QString address = nick + QLatin1Char('@') + serverEdit->text();
    if (address == QLatin1String("@")) {
        addressRow->hide();
        return;
    }
    addressText->setText(address);
    addressRow->show();
}

bool NyRegisterList::checkParameter()
{
    // Rows are unselected first so only the fields of the current failure stay marked; only the
    // first failing check in the order below is reported.
    if (!loginEdit || !serverEdit || !passEdit || !rePassEdit)
        return false;
    for (NyStandardItemWidget* row : { loginRow.data(), serverRow.data(), passRow.data(), rePassRow.data() })
        if (row)
            row->setSelected(false);
    QString failure;
    QVector<NyStandardItemWidget*> rows;
    if (loginEdit->text().isEmpty()) {
        failure = tr("Please enter a login.");
        rows = { loginRow };
    } else if (serverEdit->text().isEmpty()) {
        failure = tr("Please enter a server.");
        rows = { serverRow };
    } else if (passEdit->text().isEmpty()) {
        failure = tr("Please enter a pass.");
        rows = { passRow };
    } else if (rePassEdit->text().isEmpty()) {
        failure = tr("Please retype your pass.");
        rows = { rePassRow };
    } else if (passEdit->text() != rePassEdit->text()) {
        failure = tr("Password differs.");
        // For pass "x" and retype "y", both rows are marked with "Password differs.".
        rows = { passRow, rePassRow };
    } else {
        return true;
    }
    if (message)
        message->setText(NyHtmlSanitizer::clean(failure), true);
    showWidget(messageLine, true);
    for (NyStandardItemWidget* row : std::as_const(rows))
        if (row)
            row->setSelected(true);
    return false;
}

void NyRegisterList::showForm(bool on)
{
    for (QWidget* widget :
         { static_cast<QWidget*>(accountHeader.data()), static_cast<QWidget*>(loginRow.data()),
           static_cast<QWidget*>(serverRow.data()), static_cast<QWidget*>(passHeader.data()),
           static_cast<QWidget*>(passRow.data()), static_cast<QWidget*>(rePassRow.data()),
           static_cast<QWidget*>(advancedSection.data()) })
        showWidget(widget, on);
    if (on)
        updateAddress();
    else
        showWidget(addressRow, false);
    // Hidden in both directions, so an old failure text does not stay behind the status or come
    // back with the form.
    showWidget(messageLine, false);
}

// --- Registering ------------------------------------------------------------------

void NyRegisterList::onRegisterAccount()
{
    // A running attempt (account set) blocks a second one, whether it comes from the button or
    // from Return.
    if (account || !profile || !profile->mainMasterUser || !checkParameter())
        return;
    NyLog::instance()->trace("NyRegisterList - onRegisterAccount\n");
    // Return is ignored while registering; stopRegistration connects it again.
    listenToHost(false);
    showForm(false);

    const QString address = profile->mainMasterUser->getNick() + QLatin1Char('@') + serverEdit->text();
    profile->login = address;
    if (statusTitle)
        statusTitle->setText(address);
    showWidget(statusTitleLine, true);
    showWidget(statusLine, true);
    if (statusText) {
        statusText->setText(tr("Registering..."));
        statusText->setColor(Qt::black);
    }
    if (leftButton) {
        leftButton->setText(tr("Cancel"));
        leftButton->show();
    }
    showWidget(registerButton, false);
    if (header)
        header->hideNavigation();
    showWidget(animationLine, true);

    // On a null account, showError's stopRegistration returns at once, and the form stays hidden
    // until "Modify account".
    account = profile->mainMasterUser->addAccount(OrvaneInterpreter::typeName());
    if (!account) {
        showError(tr("Cannot connect to server"));
        return;
    }
    account->setLogin(address);
    Q_EMIT account->serviceLoginUpdated(address);
    account->setPassword(passEdit->text());
    // Everything the account reports is followed from its first request on:
    // an account that may not reach the library reports so at once.
    connect(account, &NyServiceInterpreter::serviceStatusUpdated, this, &NyRegisterList::onServiceStatusUpdated);
    connect(account, &NyServiceInterpreter::serviceNotified, this, &NyRegisterList::onServiceNotified);
    // The timer is started once per attempt and not restarted on a repeated request, so
    // registerLimit covers every request of the attempt.
    retryCount = 0;
    connect(&registerTimer, &QTimer::timeout, this, &NyRegisterList::onRegisterTimeout, Qt::UniqueConnection);
    registerTimer.start(registerLimit);
    account->RegisterOnServer();
}

void NyRegisterList::onServiceNotified(serviceNotify notice, const QString&)
{
    if (!account)
        return;
    // Success waits for the link to close: if it is already down, succeed runs now; otherwise
    // onServiceStatusUpdated sees the disconnection with registered set.
    if (notice == SERVICE_REGISTERED) {
        registered = true;
        if (account->isDisconnected())
            succeed();
        else
            account->Disconnect();
    } else if (notice == SERVICE_NOT_REGISTERED) {
        // Disconnected first, then showError drops the account's signals and deletes it.
        account->Disconnect();
        showError(tr("Registration failed"));
    }
}

void NyRegisterList::onServiceStatusUpdated(serviceStatus state)
{
    // Only disconnections matter. With retryLimit 2, the first two disconnections without a notice
    // send new requests (retryCount 1, then 2), and the third gives "Cannot connect to server":
    // three requests in all.
    if (!account || state != SERVICE_DISCONNECTED)
        return;
    if (registered) {
        succeed();
    } else if (retryCount >= retryLimit) {
        account->Disconnect();
        showError(tr("Cannot connect to server"));
    } else {
        ++retryCount;
        account->RegisterOnServer();
    }
}

void NyRegisterList::onRegisterTimeout()
{
    // Stopped first, since the timer repeats and the timeout must act once.
    registerTimer.stop();
    if (!account)
        return;
    account->Disconnect();
    showError(tr("Server timeout"));
}

void NyRegisterList::dropAccountSignals()
{
    // Drops every signal of the account and the timer to this page, so a late report cannot reach
    // an attempt that has ended.
    if (account)
        disconnect(account, nullptr, this, nullptr);
    disconnect(&registerTimer, nullptr, this, nullptr);
    registerTimer.stop();
}

// The account stays in the main identity, enabled and created; the page
// returns past the start page, which keeps the profile.
void NyRegisterList::succeed()
{
    // The account is kept in a local because dropAccountSignals needs the member, which is then
    // cleared before the account is finished.
    NyLog::instance()->trace("NyRegisterList - registered\n");
    NyServiceInterpreter* done = account;
    dropAccountSignals();
    account = nullptr;
    if (done) {
        done->setEnabled(true);
        done->setCreated(true);
    }
    stepBack(1);
}

void NyRegisterList::stopRegistration()
{
    // Clears registered, deletes the account from the main identity, and gives Return back only
    // while the page is shown.
    if (!account)
        return;
    NyLog::instance()->trace("NyRegisterList - stopRegistration\n");
    NyServiceInterpreter* stopped = account;
    dropAccountSignals();
    account = nullptr;
    registered = false;
    if (profile && profile->mainMasterUser)
        profile->mainMasterUser->deleteAccount(stopped);
    if (shown)
        listenToHost(true);
}

void NyRegisterList::showError(const QString& text)
{
    // The form stays hidden; the left button becomes "Modify account", which runs onCancelAccount
    // to bring the form back.
    stopRegistration();
    if (statusText) {
        statusText->setText(text);
        statusText->setColor(QColor(255, 0, 0));
    }
    if (leftButton) {
        leftButton->setText(tr("Modify account"));
        leftButton->show();
    }
    showWidget(animationLine, false);
}

void NyRegisterList::onCancelAccount()
{
    // Serves both Cancel during an attempt and "Modify account" after an error; stopRegistration
    // does nothing when the account is already gone.
    showForm(true);
    showWidget(statusTitleLine, false);
    showWidget(statusLine, false);
    showWidget(leftButton, false);
    showWidget(registerButton, true);
    if (header)
        header->showNavigation();
    showWidget(animationLine, false);
    stopRegistration();
}

void NyRegisterList::onKeyPressed(QKeyEvent* event)
{
    // Guards a null event.
    if (event && event->key() == Qt::Key_Return)
        onRegisterAccount();
}

// A registration on its way is not cut short by a rebuild: the texts
// follow the language at the next showing.
void NyRegisterList::onLanguageChanged()
{
    // setPage rebuilds the page only when no account is running.
    if (shown && !account)
        Q_EMIT setPage(*this);
}

// --- Leaving ----------------------------------------------------------------------

void NyRegisterList::DeletePage(NyPageList* next)
{
    // Taken before the base teardown, so the later steps use the page's state as it was when
    // leaving began.
    const bool wasShown = shown;
    const bool backwards = goingBack;
    QObject* leftHost = host.data();
    // A running attempt is disconnected and deleted before the widgets go.
    if (account) {
        account->Disconnect();
        stopRegistration();
    }
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyRegisterList - DeletePage\n");
    // Disconnected first, so no edit or button still reaching this page during the deferred
    // deletes writes into the profile or starts anything.
    for (QObject* object : { leftHost, static_cast<QObject*>(NyGlobalController::instance()),
                             static_cast<QObject*>(loginEdit.data()), static_cast<QObject*>(serverEdit.data()),
                             static_cast<QObject*>(passEdit.data()), static_cast<QObject*>(rePassEdit.data()),
                             static_cast<QObject*>(leftButton.data()), static_cast<QObject*>(registerButton.data()) })
        if (object)
            disconnect(object, nullptr, this, nullptr);
    if (addressRow && addressText)
        addressRow->removeTextWidget(addressText);
    // The fold state is saved for the next build, and the section is cleared before it is deleted;
    // advancedPage itself is kept and deleted only by the destructor.
    if (advancedSection) {
        advancedOpen = !advancedSection->isCollapsed();
        advancedSection->clear();
    }
    // Deferred, so each widget is deleted once control returns to the event loop.
    for (QWidget* widget :
         { static_cast<QWidget*>(banner.data()), static_cast<QWidget*>(bannerLine.data()),
           static_cast<QWidget*>(accountHeader.data()), static_cast<QWidget*>(loginEdit.data()),
           static_cast<QWidget*>(serverEdit.data()), static_cast<QWidget*>(passEdit.data()),
           static_cast<QWidget*>(rePassEdit.data()), static_cast<QWidget*>(loginRow.data()),
           static_cast<QWidget*>(serverRow.data()), static_cast<QWidget*>(passRow.data()),
           static_cast<QWidget*>(rePassRow.data()), static_cast<QWidget*>(passHeader.data()),
           static_cast<QWidget*>(addressText.data()), static_cast<QWidget*>(addressRow.data()),
           static_cast<QWidget*>(message.data()), static_cast<QWidget*>(messageLine.data()),
           static_cast<QWidget*>(statusTitle.data()), static_cast<QWidget*>(statusTitleLine.data()),
           static_cast<QWidget*>(animation.data()), static_cast<QWidget*>(animationLine.data()),
           static_cast<QWidget*>(statusText.data()), static_cast<QWidget*>(statusLine.data()),
           static_cast<QWidget*>(advancedSection.data()) })
        if (widget)
            widget->deleteLater();
    // The validators are not in the widget list; they go now, and CreatePage makes a new pair.
    delete loginValidator.data();
    delete serverValidator.data();
    // The buttons are not deleted here; only the page's pointers to them are dropped.
    leftButton = nullptr;
    registerButton = nullptr;
    // Only a backward leave decides the profile's fate; a forward leave keeps it.
    if (!backwards || !profile)
        return;
    // Removing the profile destroys this page with it: nothing of the page
    // is touched after that call.
    NyClientController* client = NyClientController::instance();
    // A finished registration keeps the profile; otherwise it is deleted.
    if (registered)
        client->keepGlobalUser(profile);
    else
        client->DeleteAccount(profile);
}
