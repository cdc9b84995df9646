#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

class NyMasterUser;

// The options page of an identity.
class NyIdentityList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyIdentityList(NyMasterUser* identity);
    ~NyIdentityList() override;

    NyMasterUser* identity;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
};
