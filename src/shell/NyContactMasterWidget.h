/*
 * Declares the identity row: the identity shown, the menu it owns, noEdit beside the base's
 * noDelete, and four signals that pass the row on.
 */
#pragma once

#include "shell/NyUserWidget.h"

class NyMasterUser;
class NyMaster_menuList;

// The row of an identity, with the identity menu ("Edit identity",
// "Delete identity") behind its "+" button.
class NyContactMasterWidget : public NyUserWidget
{
    Q_OBJECT
public:
    NyContactMasterWidget(NyMasterUser* identity, QWidget* parent = nullptr);
    ~NyContactMasterWidget() override;

    void setNoDelete(bool on) override;

    // The row's destructor does not delete it.
    NyMasterUser* identity;
    // Created with the row and deleted in its destructor.
    NyMaster_menuList* identityMenu;
    bool noEdit = false;

Q_SIGNALS:
    void contactMasterEntered(NyContactMasterWidget& row);
    void contactMasterClicked(NyContactMasterWidget& row);
    void contactButtonClicked(NyContactMasterWidget& row);
    void contactDeleteClicked(NyContactMasterWidget& row);

public Q_SLOTS:
    void onModifyIdentity();
    void onDeleteIdentity();
    void onMoreClicked() override;

protected:
    void onClicked() override;
    void enterEvent(QEnterEvent* event) override;
};
