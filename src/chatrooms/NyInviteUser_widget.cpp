/*
 * Builds the invitation picker and keeps three lists in step with two contact views. known holds
 * every contact the picker shows, and each of them is also in candidates or invitees, shown by
 * candidateView and inviteeView. The account's add, update and remove signals go through
 * addCandidate and removeContact. A click on a row moves its contact between the two lists. Rows
 * are styled and wired to the click handler when either view's model announces them. onOkClicked
 * sends the online invitees' logins to the account's manager and then emits confirmInvite.
 */
#include "chatrooms/NyInviteUser_widget.h"

#include "core/NyLog.h"
#include "model/NyChat.h"
#include "model/NyContactUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyTextWidget.h"

NyInviteUser_widget::NyInviteUser_widget(NyChat* room, QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , chat(room)
    , account(room ? room->getAccount() : nullptr)
{
    NyLog::instance()->trace("NyInviteUser_widget - NyInviteUser_widget\n");
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    topLine = new NySettableLineWidget(this, QBoxLayout::LeftToRight);
    heading = new NyStandardItemWidget(tr("Select contacts:"), QStringLiteral("nyData/nyIcon/iconAdd.png"), false, this);
    heading->backgroundEnabled = false;

    okButton = new NyButtonWidget(tr("Ok"), this);
    cancelButton = new NyButtonWidget(tr("Cancel"), this);
    closeButton = new NyButtonWidget(tr("x"), this);
    if (closeButton->textWidget)
        closeButton->textWidget->setBold(true);

    searchWidget = new NySearchWidget(this);

    leftSection = new NyExpandWidget(tr("Pick contacts..."), QString());
    rightSection = new NyExpandWidget(tr("To participate..."), QString());
    leftSection->setLocked(true);
    rightSection->setLocked(true);

    middleLine = new NySettableLineWidget(this, QBoxLayout::LeftToRight);
    middleLine->boxLayout()->setContentsMargins(5, 5, 5, 5);
    middleLine->boxLayout()->setSpacing(0);
    bottomBar = new NyItemWidget(this);
    bottomBar->mainLine()->boxLayout()->setContentsMargins(5, 5, 5, 5);

    topLine->addWidget(heading, 10, Qt::Alignment());
    topLine->addWidget(closeButton, 0, Qt::AlignRight);
    addWidget(topLine, 0, Qt::Alignment());

    leftColumn = new NyListWidget(this);
    rightColumn = new NyListWidget(this);
    leftColumn->body->addItem(*leftSection);
    rightColumn->body->addItem(*rightSection);

    middleLine->addWidget(leftColumn, 10, Qt::Alignment());
    middleLine->addWidget(rightColumn, 10, Qt::Alignment());
    leftColumn->setMinimumSize(150, 250);
    rightColumn->setMinimumSize(150, 250);
    addWidget(middleLine, 0, Qt::Alignment());

    bottomBar->addWidget(searchWidget, 10, Qt::Alignment());
    bottomBar->addWidget(okButton, 0, Qt::AlignRight);
    bottomBar->addWidget(cancelButton, 0, Qt::AlignRight);
    addWidget(bottomBar, 0, Qt::Alignment());

    connect(okButton, &NyButtonWidget::buttonClicked, this, &NyInviteUser_widget::onOkClicked);
    connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyInviteUser_widget::onCancelClicked);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyInviteUser_widget::onCancelClicked);

    // Without an account nothing is connected or listed, so the picker stays empty.
    if (account) {
        connect(account, &NyServiceInterpreter::serviceContactAdded, this,
                qOverload<NyContactUser&>(&NyInviteUser_widget::onContactAdded));
        connect(account, &NyServiceInterpreter::serviceContactRemoved, this, &NyInviteUser_widget::onContactDeleted);
        connect(account, &NyServiceInterpreter::serviceContactUpdated, this, &NyInviteUser_widget::onContactUpdated);
    }
    connect(searchWidget->lineEdit, &QLineEdit::textChanged, this, &NyInviteUser_widget::onSearchChanged);

    // No hover host: the rows of the picker show no detail pop-up.
    candidateView = new NyContactView_widget(nullptr);
    inviteeView = new NyContactView_widget(nullptr);
    connect(&candidateView->model, &NyContactModel::contactAdded, this,
            qOverload<NyContactItem&>(&NyInviteUser_widget::onContactAdded));
    connect(&inviteeView->model, &NyContactModel::contactAdded, this,
            qOverload<NyContactItem&>(&NyInviteUser_widget::onContactAdded));
    leftSection->addWidget(candidateView, 0, Qt::Alignment());
    rightSection->addWidget(inviteeView, 0, Qt::Alignment());

    // The candidates are filled last, once both views and their connections exist.
    fillCandidates();
}

NyInviteUser_widget::~NyInviteUser_widget()
{
    NyLog::instance()->trace("NyInviteUser_widget - ~NyInviteUser_widget\n");
    // Model and account signals are cut first, so nothing announced while the child views are torn
    // down reaches this half-destroyed picker.
    disconnect(&candidateView->model, nullptr, this, nullptr);
    disconnect(&inviteeView->model, nullptr, this, nullptr);
    if (account)
        disconnect(account, nullptr, this, nullptr);
    candidates.clear();
    invitees.clear();
    known.clear();
}

// Being online is the only test. It is applied on entry, on every update, and again when Ok is
// pressed.
bool NyInviteUser_widget::qualifies(const NyContactUser& contact)
{
    return contact.isOnline();
}

void NyInviteUser_widget::fillCandidates()
{
    if (!account)
        return;
    for (NyContactUser* contact : account->getActiveContacts())
        addCandidate(*contact, true);
}

void NyInviteUser_widget::addCandidate(NyContactUser& contact, bool quiet)
{
    // known blocks a second entry even after the contact has moved to the invitees, so an add or
    // update for an already chosen contact does nothing.
    if (known.contains(&contact) || !qualifies(contact))
        return;
    candidateView->model.AddContact(&contact, quiet);
    candidates.append(&contact);
    known.append(&contact);
}

void NyInviteUser_widget::removeContact(NyContactUser& contact)
{
    // Each pass removes one copy from known and takes the contact out of both views. It then
    // removes the contact from candidates or, if it was not there, from invitees.
    while (known.removeOne(&contact)) {
        candidateView->model.DeleteContact(&contact);
        inviteeView->model.DeleteContact(&contact);
        if (!candidates.removeOne(&contact))
            invitees.removeOne(&contact);
    }
}

void NyInviteUser_widget::onContactAdded(NyContactItem& row)
{
    row.setPictureSize(QSize(16, 16));
    row.setDisplayMode(0);
    row.noMoreButton = true;
    row.noConversation = true;
    // UniqueConnection keeps a row that is announced again from being wired twice. Two connections
    // would move its contact across and straight back on one click.
    connect(&row, &NyContactItem::contactClicked, this, &NyInviteUser_widget::onContactClicked, Qt::UniqueConnection);
}

void NyInviteUser_widget::onContactClicked(NyContactUser& contact)
{
    NyLog::instance()->trace("NyInviteUser_widget - onContactClicked\n");
    // A candidate is first added to the invitee view and then removed from the candidate side. It
    // is appended to invitees, so invitees keeps the order of the clicks. A contact in neither
    // list is ignored.
    if (candidates.contains(&contact)) {
        inviteeView->model.AddContact(&contact, true);
        candidates.removeOne(&contact);
        candidateView->model.DeleteContact(&contact);
        invitees.append(&contact);
    } else if (invitees.contains(&contact)) {
        candidateView->model.AddContact(&contact, true);
        invitees.removeOne(&contact);
        inviteeView->model.DeleteContact(&contact);
        candidates.append(&contact);
    }
}

void NyInviteUser_widget::onContactAdded(NyContactUser& contact)
{
    addCandidate(contact, false);
}

void NyInviteUser_widget::onContactUpdated(NyContactUser& contact)
{
    // Coming online adds the contact as a candidate, if it is not known yet. Going offline removes
    // it from whichever side holds it.
    if (qualifies(contact))
        addCandidate(contact, false);
    else
        removeContact(contact);
}

void NyInviteUser_widget::onContactDeleted(NyContactUser& contact)
{
    removeContact(contact);
}

void NyInviteUser_widget::onSearchChanged(const QString& text)
{
    // Only the candidate column is filtered; every invitee stays visible. An empty text shows
    // every row. Otherwise a row stays only if its login or nick contains the text in any case, so
    // "ann" keeps a contact whose nick is "Anna". A row with no contact is hidden.
    for (NyContactItem* row : candidateView->contactItems()) {
        NyContactUser* contact = row->getContact();
        const bool match = text.isEmpty()
            || (contact
                && (contact->getLogin().contains(text, Qt::CaseInsensitive)
                    || contact->getNick().contains(text, Qt::CaseInsensitive)));
        if (match)
            row->show();
        else
            row->hide();
    }
}

void NyInviteUser_widget::onOkClicked()
{
    NyLog::instance()->trace("NyInviteUser_widget - onOkClicked\n");
    // A chosen contact whose going offline has not reached the picker yet
    // is left out all the same: only people online now get the invitation.
    QVector<QString> logins;
    // Logins are taken in the order of invitees, which is the order in which contacts were chosen.
    for (NyContactUser* contact : std::as_const(invitees)) {
        if (qualifies(*contact))
            logins.append(contact->getLogin());
    }
    // The request goes out even with an empty login list. When the room, the account or its
    // manager is gone, nothing is sent, but confirmInvite is emitted all the same.
    if (chat && account && account->getManager())
        account->getManager()->ChatInvite(account->getAccountId(), chat->getName(), logins);
    Q_EMIT confirmInvite();
}

void NyInviteUser_widget::onCancelClicked()
{
    Q_EMIT cancelInvite();
}
