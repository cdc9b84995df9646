#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

class NyGlobalUser;

// The page that registers a new XMPP account on its server for a new
// profile. Left backwards without a registration, the profile goes.
class NyRegisterList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyRegisterList(NyGlobalUser* profile);
    ~NyRegisterList() override;

    NyGlobalUser* profile;
    bool registered = false;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
};
