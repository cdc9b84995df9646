#pragma once

#include "model/NyChat.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>
#include <QVector>

class NyButtonWidget;
class NyContactItem;
class NyContactUser;
class NyContactView_widget;
class NyExpandWidget;
class NyItemWidget;
class NyListWidget;
class NySearchWidget;
class NySettableLineWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;

// Picks contacts to invite into an open room: the online contacts of the
// room's account on the left, the chosen ones on the right; a click moves a
// contact across. The columns follow the account's contacts while the
// picker lives. "Ok" sends one invitation request for the chosen contacts
// that are online at that moment, in the order they were chosen.
class NyInviteUser_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyInviteUser_widget(NyChat* chat, QWidget* parent = nullptr);
    ~NyInviteUser_widget() override;

    void addCandidate(NyContactUser& contact, bool quiet);
    void removeContact(NyContactUser& contact);
    void fillCandidates();

    const QVector<NyContactUser*>& getCandidates() const { return candidates; }
    const QVector<NyContactUser*>& getInvitees() const { return invitees; }
    const QVector<NyContactUser*>& getKnown() const { return known; }
    NyContactView_widget* getCandidateView() const { return candidateView; }
    NyContactView_widget* getInviteeView() const { return inviteeView; }
    NyStandardItemWidget* getHeading() const { return heading; }
    NyExpandWidget* getLeftSection() const { return leftSection; }
    NyExpandWidget* getRightSection() const { return rightSection; }

    NyButtonWidget* okButton;
    NyButtonWidget* cancelButton;
    NyButtonWidget* closeButton;
    NySearchWidget* searchWidget;

Q_SIGNALS:
    void confirmInvite();
    void cancelInvite();

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();
    void onContactClicked(NyContactUser& contact);
    void onContactAdded(NyContactUser& contact);
    void onContactDeleted(NyContactUser& contact);
    void onContactUpdated(NyContactUser& contact);
    void onSearchChanged(const QString& text);
    void onContactAdded(NyContactItem& row);

private:
    static bool qualifies(const NyContactUser& contact);

    NySettableLineWidget* topLine;
    NyStandardItemWidget* heading;
    NySettableLineWidget* middleLine;
    NyListWidget* leftColumn;
    NyListWidget* rightColumn;
    NyItemWidget* bottomBar;
    QPointer<NyChat> chat;
    // The room's account, whose contacts are listed; it may go first.
    QPointer<NyServiceInterpreter> account;
    QVector<NyContactUser*> candidates;
    QVector<NyContactUser*> invitees;
    QVector<NyContactUser*> known;
    NyExpandWidget* leftSection;
    NyExpandWidget* rightSection;
    NyContactView_widget* candidateView;
    NyContactView_widget* inviteeView;
};
