#pragma once

#include "settings/NyServiceList.h"

// The account form of an MSN account: mode 0 for a new account, 1 to edit one.
class NyMsnServiceList : public NyServiceList
{
    Q_OBJECT
public:
    NyMsnServiceList(NyMasterUser* identity, NyServiceInterpreter* account, int mode);
    ~NyMsnServiceList() override;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
};
