#pragma once

#include "settings/NyServiceOptionList.h"

// The option menu of an MSN account.
class NyMsnOptionList : public NyServiceOptionList
{
    Q_OBJECT
public:
    explicit NyMsnOptionList(NyServiceInterpreter* account);
    ~NyMsnOptionList() override;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
};
