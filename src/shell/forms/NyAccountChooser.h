#pragma once

#include "widgets/controls/NyStandardItemWidget.h"

#include <QPointer>
#include <QVector>

#include <functional>

class NyServiceInterpreter;
class QComboBox;

// The "Who :" line of the forms that act for one account: a combo box of
// the accounts offered, each with its service icon and the name before the
// at-sign. The owner says which accounts to offer; of those the connected
// ones are listed, in the owner's order, and listed again whenever an
// account is registered or unregistered. Accounts belong to their identity
// and may go while the line shows: one that went is never handed out.
class NyAccountChooser : public NyStandardItemWidget
{
    Q_OBJECT
public:
    using AccountSource = std::function<QVector<NyServiceInterpreter*>()>;

    explicit NyAccountChooser(AccountSource offered, QWidget* parent = nullptr);
    ~NyAccountChooser() override;

    QComboBox* getCombo() const { return combo; }
    // The accounts of the combo box, position for position (null for one
    // that went).
    QVector<NyServiceInterpreter*> getAccounts() const;
    // The account chosen now; null when there is none or it went.
    NyServiceInterpreter* currentAccount() const;

public Q_SLOTS:
    void onServiceUpdate();

private:
    AccountSource offered;
    QComboBox* combo;
    QVector<QPointer<NyServiceInterpreter>> accounts;
};
