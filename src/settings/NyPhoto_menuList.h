#pragma once

#include "widgets/pages/NyMenuList.h"

class NyMasterUser;

// The photo menu of an identity, opened from the identity card's photo.
class NyPhoto_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyPhoto_menuList(NyMasterUser* identity);
    ~NyPhoto_menuList() override;

    // Not owned; the identity card replaces it while the menu is not shown.
    NyMasterUser* identity;
};
