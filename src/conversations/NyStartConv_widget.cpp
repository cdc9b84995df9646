/*
 * Shows a "+ conversation" button that, when clicked, turns into a form in the same column. The
 * form has an account choice, a login field, a hidden error line, contact suggestions and
 * Cancel/Start buttons. onStartConv builds the form and onReset tears it down and rebuilds the
 * closed row; isOpen() tells the two states apart only by whether accountBox exists. Typing, a
 * change of account or a change in service state rebuilds the suggestion rows, which sit just
 * above the button line. Start, Return or a click on a suggestion opens the conversation through
 * an account and the conversation controller, then resets the widget to the closed row.
 */
#include "conversations/NyStartConv_widget.h"

#include "conversations/NyConversationController.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyQuickViewController.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rows/NyContactWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
// Icon path shown beside the error text in the form's error line.
const char* const errorPicture = "nyData/nyIcon/iconNyvora.png";

// Hiding first takes the widget off screen at once, since the deletion itself waits for the event
// loop; a null widget is ignored.
void dropLater(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
}

// The widget starts closed; it follows language switches only when the global controller already
// exists at construction.
NyStartConv_widget::NyStartConv_widget(NyGlobalUser* profile, QWidget* parent)
    : NySettableColumnWidget(parent)
    , globalUser(profile)
{
    boxLayout()->setSpacing(0);
    buildClosedRow();
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyStartConv_widget::onLanguageChanged);
}

// Drops every connection from the service registry and from the suggested contacts, so that no
// signal reaches this object while it is being destroyed.
NyStartConv_widget::~NyStartConv_widget()
{
    NyLog::instance()->trace("NyStartConv_widget - dtor\n");
    if (NyServiceController::exists())
        NyServiceController::instance()->disconnect(this);
    for (NyContactWidget* row : std::as_const(suggestions))
        if (NyContactUser* contact = row->getContact())
            contact->disconnect(this);
    suggestions.clear();
    accounts.clear();
}

// Also runs at the end of onReset, so each call makes a new button and buttonLine; the old ones
// must already be dropped.
void NyStartConv_widget::buildClosedRow()
{
    buttonLine = new NySettableLineWidget(this);
    buttonLine->boxLayout()->setContentsMargins(2, 2, 2, 2);
    button = new NyButtonWidget(tr("+ conversation"), buttonLine);
    buttonLine->addWidget(button, 0, Qt::AlignLeft);
    addWidget(buttonLine, 0);
    connect(button, &NyButtonWidget::buttonClicked, this, &NyStartConv_widget::onStartConv);
}

void NyStartConv_widget::onLanguageChanged()
{
    // Null widgets are skipped, so the form's fields, which are all null while closed, need no
    // test of their own.
    const auto word = [](auto* widget, const QString& text) {
        if (widget)
            widget->setText(text);
    };
    // One button serves the closed row and the open form's "Start".
    word(button, isOpen() ? tr("Start") : tr("+ conversation"));
    word(header ? header->title : nullptr, tr("Start a conversation"));
    word(whoRow ? whoRow->text : nullptr, tr("Who :"));
    word(loginRow ? loginRow->text : nullptr, tr("Login :"));
    word(cancelButton, tr("Cancel"));
    // Only entry 0 is translated; the other entries are account nicknames.
    if (accountBox && accountBox->count() > 0)
        accountBox->setItemText(0, tr("Anyone"));
}

// Does nothing when already open, with no global user, or when the user has no accounts at all,
// whether connected or not.
void NyStartConv_widget::onStartConv()
{
    NyLog::instance()->trace("NyStartConv_widget - onStartConv\n");
    if (isOpen() || !globalUser || globalUser->getAccounts().isEmpty())
        return;
    // The row leaves the layout before its widgets are dropped, so the layout never holds a widget
    // that is pending deletion.
    removeWidget(buttonLine);
    dropLater(button);
    dropLater(buttonLine);

    header = new NyExpandItemWidget(tr("Start a conversation"), QString(), this);
    header->setLocked(true);
    closeButton = new NyButtonWidget(tr("x"), this);
    if (closeButton->textWidget)
        closeButton->textWidget->setBold(true);
    header->addWidget(closeButton, 0, Qt::AlignRight);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyStartConv_widget::onReset);
    addWidget(header, 0);

    // Once accountBox exists, isOpen() is true; every later step of this method and all the slots
    // treat the form as built.
    accountBox = new QComboBox(this);
    // It fills the combo with its signals blocked, so the currentIndexChanged connection below is
    // not triggered by the first fill.
    populateServiceCombo();
    whoRow = new NyStandardItemWidget(tr("Who :"), QString(), false, this);
    whoRow->addWidget(accountBox, 10);
    addWidget(whoRow, 0);
    // These four connections last until onReset, which removes them all by disconnecting the
    // registry from this.
    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceConnected, this, &NyStartConv_widget::onServiceUpdate);
    connect(registry, &NyServiceController::serviceDisconnected, this, &NyStartConv_widget::onServiceUpdate);
    connect(registry, &NyServiceController::serviceRegistered, this, &NyStartConv_widget::onServiceUpdate);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyStartConv_widget::onServiceUpdate);
    connect(accountBox, &QComboBox::currentIndexChanged, this, &NyStartConv_widget::onServiceChanged);

    loginEdit = new QLineEdit(this);
    loginEdit->setMaxLength(maxLoginLength);
    loginEdit->setFocus(Qt::OtherFocusReason);
    loginRow = new NyStandardItemWidget(tr("Login :"), QString(), false, this);
    loginRow->addWidget(loginEdit, 10);
    addWidget(loginRow, 0);
    connect(loginEdit, &QLineEdit::textChanged, this, &NyStartConv_widget::onTextChanged);

    errorRow = new NyItemWidget(this);
    // The placeholder text is only a default; showError replaces it before the row is ever shown.
    errorMessage = new NyMessageWidget(NyHtmlSanitizer::escape(QStringLiteral("default")),
                                       QString::fromLatin1(errorPicture), false, 0, errorRow);
    errorRow->addWidget(errorMessage, 0);
    addWidget(errorRow, 0);
    errorRow->hide();

    cancelButton = new NyButtonWidget(tr("Cancel"), this);
    connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyStartConv_widget::onReset);
    // The same button member now means "Start" and leads to onConfirm; this is why
    // onLanguageChanged picks its text from isOpen().
    button = new NyButtonWidget(tr("Start"), this);
    connect(button, &NyButtonWidget::buttonClicked, this, &NyStartConv_widget::onConfirm);
    buttonLine = new NySettableLineWidget(this);
    buttonLine->boxLayout()->setContentsMargins(2, 2, 2, 2);
    buttonLine->addStretch(10);
    buttonLine->addWidget(cancelButton, 0, Qt::AlignRight);
    buttonLine->addWidget(button, 0, Qt::AlignRight);
    addWidget(buttonLine, 0);
    // Focus is set again once every row is in place, so that it ends on the login field.
    loginEdit->setFocus(Qt::OtherFocusReason);
}

// Entry 0 is always "Anyone", followed by one entry per connected account in getAccounts order,
// and entryAccounts matches entries 1..n. Example: accounts A (connected), B (offline) and C
// (connected) give the entries Anyone, A, C and entryAccounts [A, C]. Each rebuild resets the
// selection to "Anyone".
void NyStartConv_widget::populateServiceCombo()
{
    if (!accountBox)
        return;
    accounts = globalUser ? globalUser->getAccounts() : QVector<NyServiceInterpreter*>();
    entryAccounts.clear();
    // Blocks currentIndexChanged while the entries are cleared and added, so onServiceChanged does
    // not run once for each step.
    const QSignalBlocker quiet(accountBox);
    accountBox->clear();
    accountBox->addItem(tr("Anyone"));
    for (NyServiceInterpreter* account : std::as_const(accounts)) {
        if (!account->isConnected())
            continue;
        accountBox->addItem(QIcon(account->getIcon()), account->nickFromLogin(account->getLogin()));
        entryAccounts.append(account);
    }
    accountBox->setCurrentIndex(0);
}

// "Anyone" (index 0) is raised to 1 by qMax and so stands for the first connected account.
// Example: with [A, C], index 0 gives A and index 2 gives C. The result is null when no account
// was connected at the last fill, when the index is past the list, when the account object is
// gone, or when the account has since disconnected.
NyServiceInterpreter* NyStartConv_widget::chosenAccount() const
{
    if (!accountBox || entryAccounts.isEmpty())
        return nullptr;
    const int index = qMax(1, accountBox->currentIndex());
    if (index > entryAccounts.size())
        return nullptr;
    NyServiceInterpreter* account = entryAccounts.at(index - 1);
    return account && account->isConnected() ? account : nullptr;
}

// Every edit drops all suggestion rows and rebuilds them from scratch; empty text leaves none.
void NyStartConv_widget::onTextChanged(const QString& text)
{
    clearContacts();
    if (!text.isEmpty())
        populateContact(text);
}

void NyStartConv_widget::rebuildSuggestions()
{
    // When the form is closed, loginEdit is null and this only clears the rows.
    onTextChanged(loginEdit ? loginEdit->text() : QString());
}

// "Anyone" searches all of the user's contacts, and another entry searches only the active
// contacts of that account. A contact matches when its login or nick contains the text, ignoring
// case. Matches are inserted in sorted order by status and nick, and only the first maxSuggestions
// (5) become rows.
void NyStartConv_widget::populateContact(const QString& text)
{
    if (!accountBox || accountBox->currentIndex() < 0)
        return;
    QVector<NyContactUser*> candidates;
    if (accountBox->currentIndex() == 0) {
        candidates = globalUser->getContacts();
    } else if (NyServiceInterpreter* account = chosenAccount()) {
        candidates = account->getActiveContacts();
    }
    QVector<NyContactUser*> matches;
    for (NyContactUser* contact : std::as_const(candidates)) {
        // A contact that is announcing its own deletion is still in the lists, so it must be
        // skipped here by pointer.
        if (contact == leaving)
            continue;
        if (!contact->getLogin().contains(text, Qt::CaseInsensitive)
            && !contact->getNick().contains(text, Qt::CaseInsensitive))
            continue;
        matches.insert(NyContactController::sortedPosition(matches, contact->getStatus(), contact->getNick()), contact);
    }
    NyDynamicInterface* hover = NyQuickViewController::instance()->getDynamicInterface();
    for (NyContactUser* contact : matches.mid(0, maxSuggestions)) {
        auto* row = new NyContactWidget(contact, this, true, hover);
        row->setFixedPhotoSize(QSize(16, 16));
        row->setDisplayMode(0);
        row->updateLayout(0);
        // Each row goes just before the button line, which stays last; rows inserted one after
        // another keep their sorted order.
        insertWidget(unsigned(count() - 1), row, 0);
        // One click starts the conversation: a suggestion is a choice, not a row to select.
        connect(row, &NyContactWidget::contactSimpleClicked, this, &NyStartConv_widget::onContactClicked);
        // If the contact is deleted while shown, the list is rebuilt without it.
        connect(contact, &NyContactUser::contactUserDeleted, this, &NyStartConv_widget::onContactDeleted);
        suggestions.append(row);
    }
}

// Both the row's signals and the contact's signals to this are cut before the row is dropped, so a
// contact that is deleted later cannot trigger a rebuild.
void NyStartConv_widget::clearContacts()
{
    for (NyContactWidget* row : std::as_const(suggestions)) {
        row->disconnect(this);
        if (NyContactUser* contact = row->getContact())
            contact->disconnect(this);
        removeWidget(row);
        dropLater(row);
    }
    suggestions.clear();
}

// Keeps the raw text for getErrorText and shows an HTML-escaped copy; it does nothing while the
// form is closed.
void NyStartConv_widget::showError(const QString& text)
{
    if (!errorMessage || !errorRow)
        return;
    errorText = text;
    errorMessage->setText(NyHtmlSanitizer::escape(text), false);
    errorRow->show();
}

// Clears the mark from any earlier failure first; the checks run in order (empty login, then not a
// full address), each failure shows its message and marks the login row, and a closed form returns
// false.
bool NyStartConv_widget::checkParameter()
{
    if (!loginRow || !loginEdit)
        return false;
    loginRow->setSelected(false);
    const QString login = loginEdit->text();
    if (login.isEmpty()) {
        showError(tr("Please enter a login."));
        loginRow->setSelected(true);
        return false;
    }
    // The login goes to the network as an address: it must be one.
    if (!NyRegisterUserWidget::isFullAddress(login)) {
        showError(tr("Please enter a full address, such as name@server."));
        loginRow->setSelected(true);
        return false;
    }
    return true;
}

// Validation comes before the account check, so a bad login is reported even when no account is
// connected.
void NyStartConv_widget::onConfirm()
{
    NyLog::instance()->trace("NyStartConv_widget - onConfirm\n");
    if (!isOpen() || !checkParameter())
        return;
    NyServiceInterpreter* account = chosenAccount();
    if (!account) {
        // Nothing could open the conversation: say so rather than close.
        showError(tr("No account is connected."));
        return;
    }
    const QString login = loginEdit->text();
    // The conversation is opened on the account first, then the view switches to it, and finally
    // the form closes.
    account->OpenConversation(login, true);
    NyConversationController::instance()->ChangeConversation(account, login);
    onReset();
}

// Does nothing while closed. The order matters: registry signals are cut first, then the
// suggestion rows and the column are cleared, and then each form widget is hidden and scheduled
// for deletion.
void NyStartConv_widget::onReset()
{
    NyLog::instance()->trace("NyStartConv_widget - onReset\n");
    if (!isOpen())
        return;
    NyServiceController::instance()->disconnect(this);
    clearContacts();
    clear();
    for (QWidget* widget : { static_cast<QWidget*>(header), static_cast<QWidget*>(closeButton),
                             static_cast<QWidget*>(accountBox), static_cast<QWidget*>(loginEdit),
                             static_cast<QWidget*>(errorMessage), static_cast<QWidget*>(whoRow),
                             static_cast<QWidget*>(loginRow), static_cast<QWidget*>(button),
                             static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(buttonLine),
                             static_cast<QWidget*>(errorRow) })
        dropLater(widget);
    // Nulling every pointer makes isOpen() false and keeps later slots and getters from reaching
    // widgets that are pending deletion.
    header = nullptr;
    closeButton = nullptr;
    accountBox = nullptr;
    loginEdit = nullptr;
    errorMessage = nullptr;
    whoRow = nullptr;
    loginRow = nullptr;
    button = nullptr;
    cancelButton = nullptr;
    buttonLine = nullptr;
    errorRow = nullptr;
    entryAccounts.clear();
    errorText.clear();
    buildClosedRow();
}

// Rebuilding the combo resets the choice to "Anyone", so the suggestions are recomputed for that
// choice.
void NyStartConv_widget::onServiceUpdate()
{
    populateServiceCombo();
    rebuildSuggestions();
}

// The new index is read through the combo itself; focus goes back to the login field so the user
// can keep typing after picking an account.
void NyStartConv_widget::onServiceChanged(int)
{
    rebuildSuggestions();
    if (loginEdit)
        loginEdit->setFocus(Qt::OtherFocusReason);
}

// Uses the contact's own account rather than the combo's choice, skips the login checks, and
// closes the form afterwards like onConfirm.
void NyStartConv_widget::onContactClicked(NyContactWidget& row)
{
    NyContactUser* contact = row.getContact();
    NyServiceInterpreter* account = contact ? contact->getAccount() : nullptr;
    if (!account)
        return;
    const QString login = contact->getLogin();
    account->OpenConversation(login, true);
    NyConversationController::instance()->ChangeConversation(account, login);
    onReset();
}

// leaving is set only for this one rebuild, so populateContact skips the contact that is still
// listed while it announces its deletion.
void NyStartConv_widget::onContactDeleted(NyContactUser& contact)
{
    leaving = &contact;
    rebuildSuggestions();
    leaving = nullptr;
}

// Only Qt::Key_Return confirms, and onConfirm ignores it while closed; every key is accepted here,
// so none is passed on to the parent.
void NyStartConv_widget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        onConfirm();
    event->accept();
}

// Fills the whole widget with the style's border colour at alpha 50 out of 255.
void NyStartConv_widget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = NyStyle::instance()->borderColor;
    fill.setAlpha(50);
    NyPainterController::instance()->paintRect(painter, rect(), fill, false);
}
