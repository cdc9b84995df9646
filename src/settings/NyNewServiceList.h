#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QVector>

class NyItemWidget;
class NyMasterUser;
class NyStandardItemWidget;

// The "New" page of an identity: one row per kind of account the program
// makes. A click on a kind gives the identity a fresh account of that kind
// and shows the account's new-account form, which decides, when it is left,
// whether the account stays.
class NyNewServiceList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyNewServiceList(NyMasterUser* identity);
    ~NyNewServiceList() override;

    NyMasterUser* getIdentity() const { return identity; }
    // The rows of the current showing, in the registry's order of kinds.
    const QVector<NyStandardItemWidget*>& getRows() const { return rows; }

    static constexpr int iconSide = 24;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onItemClicked(NyItemWidget& item);

private:
    NyMasterUser* identity;
    QVector<NyStandardItemWidget*> rows;
    // The kind each row stands for, by the row's place.
    QVector<QString> rowTypes;
};
