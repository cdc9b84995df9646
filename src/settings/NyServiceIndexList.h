#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QVector>

class NyConfirmList;
class NyMasterUser;
class NyNewServiceList;
class NyServiceInterpreter;
class NyServiceWidget;

// The accounts of one identity, a row each, shown inside another page (the
// Home page's "Accounts" section, the contact page's account panel). It
// answers a row's edit request with the account's edit form and a delete
// request with a confirmation, and follows the accounts made and destroyed
// elsewhere while it is shown. It owns the identity's "New" page.
class NyServiceIndexList : public NyPageList
{
    Q_OBJECT
public:
    explicit NyServiceIndexList(NyMasterUser* identity);
    ~NyServiceIndexList() override;

    // Shows the "New" page unless the identity already holds the largest
    // number of accounts.
    void requestNewService();
    // Rows of this page then never start a deletion; set right after
    // construction.
    void setDeletionDisabled(bool disabled) { deletionDisabled = disabled; }
    bool isDeletionDisabled() const { return deletionDisabled; }

    NyMasterUser* getIdentity() const { return identity; }
    const QVector<NyServiceWidget*>& getRows() const { return rows; }
    NyServiceWidget* rowOf(const NyServiceInterpreter* account) const;
    NyConfirmList* getConfirmPage() const { return confirmPage; }
    NyNewServiceList* getNewServicePage() const { return newServicePage; }
    NyServiceInterpreter* getPendingAccount() const;

    static const int accountLimit = 50;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceCreated(NyServiceInterpreter& account);
    void onServiceDeleted(NyServiceInterpreter& account);
    void onServiceDelete(NyServiceWidget& row);
    void onServiceModify(NyServiceWidget& row);
    void onConfirmDeleteClicked(uint index);

private:
    void addRow(NyServiceInterpreter* account);

    NyMasterUser* identity;
    QVector<NyServiceWidget*> rows;
    NyConfirmList* confirmPage;
    NyNewServiceList* newServicePage;
    // Guarded: the account may go by another road while the question shows.
    QPointer<NyServiceInterpreter> pendingAccount;
    bool deletionDisabled = false;
};
