#pragma once

#include "shell/forms/NyAccountChooser.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>
#include <QVector>

class NyRegisterUserWidget;
class NyServiceInterpreter;
class QComboBox;

// A menu that hands names to one account: the account chooser ("Who :")
// above the entry in which the user types one or several names. Each name
// the entry hands over goes to addName with the account chosen then; "Ok",
// once the entry took every name, and "Cancel" close the menu. Its widgets
// exist only while the menu is shown.
class NyAccountEntry_menuList : public NyMenuList
{
    Q_OBJECT
public:
    ~NyAccountEntry_menuList() override;

    // What the menu shows while it is shown; null (or empty) otherwise.
    NyAccountChooser* getWhoItem() const;
    QComboBox* getAccountCombo() const;
    QVector<NyServiceInterpreter*> getAccounts() const;
    NyRegisterUserWidget* getEntry() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onName(const QString& name);
    void onConfirm();
    void onCancel();

protected:
    // offered: the accounts to choose from; addressCheck: the entry hands
    // over full addresses (name@server) only.
    NyAccountEntry_menuList(NyAccountChooser::AccountSource offered, bool addressCheck);

    // The entry's title at each showing; empty keeps the entry's own.
    virtual QString entryTitle() const;
    // Takes one name the user typed for the account chosen.
    virtual void addName(NyServiceInterpreter& account, const QString& name) = 0;

private:
    NyAccountChooser::AccountSource offered;
    bool addressCheck;
    QPointer<NyAccountChooser> whoItem;
    QPointer<NyRegisterUserWidget> entry;
};
