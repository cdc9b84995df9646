/*
 * Runs the account page, which completes a new profile (mode 0) or names a new identity (mode 1).
 * CreatePage makes the service combo, banner, address and password fields, a hidden error line and
 * an Advanced section holding NyAdvancedList; it connects their edits and lets ChangeMode fill
 * them from the profile or from its last identity. Each edit is written into the model as it is
 * typed. Confirm runs check, which in mode 0 also creates and fills the service account, and then
 * steps back. DeletePage disconnects and releases the widgets, makes the header card interactive
 * again and, when leaving backwards, has keepOrDelete keep or remove what was edited.
 */
#include "settings/NyEditUserList.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyAdvancedList.h"
#include "settings/NyServiceList.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyMessageWidget.h"

#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const QString productBanner = QStringLiteral("nyData/nyLogo/bannerNyvora.png");

// Null when the client controller has no view, so every caller tests the result before using it.
NyMasterUserGraphicWidget* headerCard()
{
    NyClientView* view = NyClientController::instance()->getClientView();
    return view ? view->headerCard : nullptr;
}

}

// The NyAdvancedList is owned from here until the destructor deletes it, and it is reused across
// showings.
NyEditUserList::NyEditUserList(NyGlobalUser* owner)
    : profile(owner)
    , advancedPage(new NyAdvancedList(owner))
{
    enterDirection = 3;
    backDirection = 2;
    acceptsForward = false;
}

NyEditUserList::~NyEditUserList()
{
    // Only a page still shown has widgets and connections to release.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyEditUserList::DeletePage(nullptr);
    }
    delete advancedPage;
}

// In mode 1, the identity being named is taken to be the profile's last master user; the result is
// null when there is no profile or the list is empty.
NyMasterUser* NyEditUserList::lastIdentity() const
{
    return profile && !profile->masterUsers.isEmpty() ? profile->masterUsers.last() : nullptr;
}

void NyEditUserList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Account"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyEditUserList - CreatePage\n");
    // The Confirm button exists only when the base class built a footer.
    if (footer) {
        NyButtonWidget* confirm = footer->addRightButton(tr("Confirm"));
        connect(confirm, &NyButtonWidget::buttonClicked, this, &NyEditUserList::onConfirmAccount);
    }
    NyServiceController* services = NyServiceController::instance();
    serviceCombo = new QComboBox;
    // Only the service type at index 0 is offered. The item data repeats the type name, and
    // onServiceChanged and check read it back.
    const QString xmpp = services->ServiceType(0);
    serviceCombo->addItem(QIcon(services->ServiceIcon(xmpp)), xmpp, xmpp);
    serviceRow = new NyStandardItemWidget(tr("Service :"), QString(), false);
    serviceRow->addWidget(serviceCombo, 10);
    // The header card stays non-interactive while the page is shown; DeletePage makes it
    // interactive again.
    if (NyMasterUserGraphicWidget* card = headerCard())
        card->setInteractive(false);
    // Reset on each showing so that a true left from an earlier showing cannot keep an unconfirmed
    // profile.
    confirmed = false;

    // Parented to the page, which outlives the showing, so DeletePage deletes it explicitly and
    // each showing makes a new one.
    addressValidator = new QRegularExpressionValidator(QRegularExpression(NyServiceList::loginPattern()), this);
    banner = new NyPictureWidget(productBanner, QSize(0, 0));
    addressEdit = new QLineEdit;
    // No more than fieldLimit (200) characters can be typed; the validator further restricts the
    // address to the login pattern.
    addressEdit->setMaxLength(fieldLimit);
    addressEdit->setValidator(addressValidator);
    // Real passwords hold any character; only the length is bounded.
    passEdit = new QLineEdit;
    passEdit->setEchoMode(QLineEdit::Password);
    passEdit->setMaxLength(fieldLimit);
    // Starts with placeholder text; showError replaces it and shows the line.
    message = new NyMessageWidget(NyHtmlSanitizer::escape(QStringLiteral("default")),
                                  QStringLiteral("nyData/nyIcon/iconNyvora.png"), false, 0, nullptr);

    bannerLine = new NyItemWidget;
    bannerLine->addWidget(banner, 0);
    addressRow = new NyStandardItemWidget(tr("Address :"), QString(), false);
    addressRow->addWidget(addressEdit, 10);
    passRow = new NyStandardItemWidget(tr("Pass :"), QString(), false);
    passRow->addWidget(passEdit, 10);
    messageLine = new NyItemWidget;
    messageLine->addWidget(message, 0);
    for (QWidget* line : { static_cast<QWidget*>(bannerLine.data()), static_cast<QWidget*>(serviceRow.data()),
                           static_cast<QWidget*>(addressRow.data()), static_cast<QWidget*>(passRow.data()),
                           static_cast<QWidget*>(messageLine.data()) })
        Q_EMIT addWidget(*line, 0, Qt::Alignment());
    // Kept hidden until the first failed check.
    messageLine->hide();

    advancedSection = new NyExpandWidget(tr("Advanced"), QString());
    // advancedOpen carries the section's expanded state from the previous showing, where
    // DeletePage saved it.
    if (!advancedOpen)
        advancedSection->collapse();
    // Navigation asked for by the embedded advanced page is sent to this page's current host.
    advancedPage->navigationReceiver = host.data();
    advancedSection->setPage(*advancedPage);
    Q_EMIT addWidget(*advancedSection, 0, Qt::Alignment());

    connect(addressEdit, &QLineEdit::textChanged, this, &NyEditUserList::onLoginChanged);
    connect(passEdit, &QLineEdit::textChanged, this, &NyEditUserList::onPassChanged);
    connect(serviceCombo, &QComboBox::currentIndexChanged, this, &NyEditUserList::onServiceChanged);
    // Return is caught only when the host is a NyListWidget.
    if (auto* list = qobject_cast<NyListWidget*>(host.data()))
        connect(list, &NyListWidget::keyPressed, this, &NyEditUserList::onKeyPressed);
    connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
            &NyEditUserList::onLanguageChanged);
    // Applied now that the fields exist; a mode set before CreatePage was only stored.
    ChangeMode(mode);
    addressEdit->setFocus(Qt::OtherFocusReason);
}

// Stores the mode and, once the fields exist, fills them. Setting the address text fires
// onLoginChanged, which writes the same text back into the model. Any mode other than 0 or 1 is
// only stored.
void NyEditUserList::ChangeMode(int newMode)
{
    mode = newMode;
    if (!profile || !addressEdit)
        return;
    NyMasterUserGraphicWidget* card = headerCard();
    // Mode 0 shows the main identity on the card, reloads the saved login and password, and
    // refreshes the banner for the current service.
    if (mode == 0) {
        if (card)
            card->setMasterUser(profile->mainMasterUser);
        addressEdit->setText(profile->login);
        passEdit->setText(profile->pass);
        onServiceChanged(serviceCombo->currentIndex());
    } else if (mode == 1) {
        // Mode 1 shows the new identity, relabels the address row and hides the password and
        // service rows; the rows are rebuilt at the next showing.
        NyMasterUser* identity = lastIdentity();
        if (card && identity)
            card->setMasterUser(identity);
        addressRow->setText(tr("Identity"));
        passRow->hide();
        serviceRow->hide();
        addressEdit->setText(identity ? identity->getLogin() : QString());
    }
}

void NyEditUserList::onServiceChanged(int index)
{
    // Ignores calls made before the widgets exist, as well as the index -1 that an emptied combo
    // reports.
    if (!banner || !serviceCombo || index < 0)
        return;
    const QString type = serviceCombo->itemData(index).toString();
    banner->setPixmap(NyServiceController::instance()->ServiceBanner(type), QSize(0, 0), false);
}

void NyEditUserList::onLoginChanged(const QString& text)
{
    if (!profile)
        return;
    // The nick is the text before the first '@': "ana@host" gives "ana", and text without any '@'
    // is used whole.
    const QString nick = text.section(QLatin1Char('@'), 0, 0);
    // Mode 0 edits the profile login and the main identity's nick; mode 1 edits only the new
    // identity's nick.
    if (mode == 0) {
        profile->login = text;
        if (profile->mainMasterUser)
            profile->mainMasterUser->setNick(nick);
    } else if (mode == 1) {
        if (NyMasterUser* identity = lastIdentity())
            identity->setNick(nick);
    }
}

void NyEditUserList::onPassChanged(const QString& text)
{
    // Only a profile (mode 0) keeps a password.
    if (profile && mode == 0)
        profile->pass = text;
}

void NyEditUserList::showError(const QString& text, NyStandardItemWidget* row)
{
    // The text is sanitised before display; the row highlight set here is not cleared by this
    // page.
    if (message)
        message->setText(NyHtmlSanitizer::clean(text), true);
    if (messageLine)
        messageLine->show();
    if (row)
        row->setHighlight(true);
}

// Checks the fields and stops at the first problem, showing it: a name taken by another identity
// (mode 1 only), then an empty name, then an empty password (mode 0 only).
bool NyEditUserList::check()
{
    if (!profile || !addressEdit)
        return false;
    const QString text = addressEdit->text();
    if (mode == 1) {
        // Finding the identity that is being named counts as free; finding any other identity with
        // the typed name is a duplicate.
        NyMasterUser* same = profile->getMasterUser(text);
        if (same && same != lastIdentity()) {
            showError(text + tr(" already exists."), addressRow);
            return false;
        }
    }
    if (text.isEmpty()) {
        showError(tr("Please enter a name."), addressRow);
        return false;
    }
    if (mode == 0 && passEdit->text().isEmpty()) {
        showError(tr("Please enter a pass."), passRow);
        return false;
    }
    // Only mode 0 creates an account. The typed login is set and announced through
    // serviceLoginUpdated before the password and the enabled and created flags are set.
    if (mode == 0 && profile->mainMasterUser) {
        NyServiceInterpreter* account =
            profile->mainMasterUser->addAccount(serviceCombo->currentData().toString());
        if (account) {
            account->setLogin(text);
            Q_EMIT account->serviceLoginUpdated(text);
            account->setPassword(passEdit->text());
            account->setEnabled(true);
            account->setCreated(true);
        }
    }
    return true;
}

void NyEditUserList::onConfirmAccount()
{
    if (!check())
        return;
    // Set before stepping back, so that keepOrDelete, run when DeletePage leaves backwards, sees
    // the confirmation.
    confirmed = true;
    // A new profile returns past the start page; a new identity returns to
    // the Home page it was added from, never past it to the profile list.
    stepBack(mode == 1 ? 0 : 1);
}

void NyEditUserList::onKeyPressed(QKeyEvent* event)
{
    // Return confirms, exactly like the Confirm button.
    if (event && event->key() == Qt::Key_Return)
        onConfirmAccount();
}

void NyEditUserList::onLanguageChanged()
{
    // Asks for this same page again, so it is rebuilt with texts in the new language.
    if (shown)
        Q_EMIT setPage(*this);
}

void NyEditUserList::DeletePage(NyPageList* next)
{
    // The shown state, direction and host of the showing being left are captured before the base
    // call.
    const bool wasShown = shown;
    const bool backwards = goingBack;
    QObject* leftHost = host.data();
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyEditUserList - DeletePage\n");
    // Cuts every link into this page from the editors, the host and the global controller, so that
    // late signals cannot reach a page that is no longer shown.
    for (QObject* object : { static_cast<QObject*>(addressEdit.data()), static_cast<QObject*>(passEdit.data()),
                             static_cast<QObject*>(serviceCombo.data()), leftHost,
                             static_cast<QObject*>(NyGlobalController::instance()) })
        if (object)
            disconnect(object, nullptr, this, nullptr);
    // Emptied before its own release; advancedPage stays owned by this page for the next showing.
    if (advancedSection)
        advancedSection->clear();
    for (QWidget* widget :
         { static_cast<QWidget*>(serviceCombo.data()), static_cast<QWidget*>(banner.data()),
           static_cast<QWidget*>(addressEdit.data()), static_cast<QWidget*>(passEdit.data()),
           static_cast<QWidget*>(message.data()), static_cast<QWidget*>(serviceRow.data()),
           static_cast<QWidget*>(bannerLine.data()), static_cast<QWidget*>(addressRow.data()),
           static_cast<QWidget*>(passRow.data()), static_cast<QWidget*>(messageLine.data()) })
        if (widget)
            widget->deleteLater();
    if (advancedSection) {
        // The expanded state is kept for the next CreatePage.
        advancedOpen = !advancedSection->isCollapsed();
        advancedSection->deleteLater();
    }
    // Deleted at once, because its parent is the page itself and it would otherwise stay alive
    // across showings.
    delete addressValidator.data();
    if (NyMasterUserGraphicWidget* card = headerCard())
        card->setInteractive(true);
    // Only leaving backwards settles the profile or identity; leaving forward keeps it pending.
    if (backwards)
        keepOrDelete();
}

// Removing a profile destroys this page with it: nothing of the page is
// touched after that call.
void NyEditUserList::keepOrDelete()
{
    if (!profile)
        return;
    NyClientController* client = NyClientController::instance();
    // Mode 0 keeps a confirmed profile and deletes an unconfirmed one.
    if (mode == 0) {
        if (confirmed)
            client->keepGlobalUser(profile);
        else
            client->DeleteAccount(profile);
    } else if (mode == 1) {
        // Mode 1 marks a confirmed identity as saved, stores the profile and makes the identity
        // the default.
        NyMasterUser* identity = lastIdentity();
        if (confirmed) {
            if (identity)
                identity->saved = true;
            profile->Save();
            client->setDefaultMasterUser(identity);
            // A logged-in profile shows each identity in a tab of its own.
            if (identity && client->isConnected() && client->currentGlobalUser == profile)
                identity->ShowTab();
        } else {
            // The card moves back to the main identity before an unconfirmed identity is removed;
            // the main identity itself is never deleted here.
            if (NyMasterUserGraphicWidget* card = headerCard())
                card->setMasterUser(profile->mainMasterUser);
            if (identity && identity != profile->mainMasterUser)
                profile->DeleteUser(identity);
            profile->Save();
        }
    }
}
