#pragma once

#include "widgets/pages/NyTitle_pageList.h"

class NyMasterUser;

// The accounts of an identity, and the way to its add-account page.
class NyServiceIndexList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyServiceIndexList(NyMasterUser* identity);
    ~NyServiceIndexList() override;

    // Opens the add-account page unless the identity already holds the
    // largest number of accounts.
    void requestNewService();

    static const int accountLimit = 50;

    NyMasterUser* identity;
    NyTitle_pageList* addServicePage;
};
