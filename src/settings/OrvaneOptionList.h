/*
 * Declares a NyServiceOptionList subclass whose constructor and two page slots are redefined, each
 * forwarding its arguments unchanged to the base class.
 */
#pragma once

#include "settings/NyServiceOptionList.h"

// The option menu of an XMPP account.
class OrvaneOptionList : public NyServiceOptionList
{
    Q_OBJECT
public:
    explicit OrvaneOptionList(NyServiceInterpreter* account);
    ~OrvaneOptionList() override;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
};
