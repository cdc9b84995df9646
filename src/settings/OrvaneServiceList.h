#pragma once

#include "settings/NyServiceList.h"

// The account form of an XMPP account: mode 0 for a new account, 1 to edit one.
class OrvaneServiceList : public NyServiceList
{
    Q_OBJECT
public:
    OrvaneServiceList(NyMasterUser* identity, NyServiceInterpreter* account, int mode);
    ~OrvaneServiceList() override;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
};
