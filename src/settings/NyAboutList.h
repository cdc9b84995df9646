#pragma once

#include "widgets/pages/NyTitle_pageList.h"

class NyGlobalUser;

// The page about the program.
class NyAboutList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyAboutList(NyGlobalUser* profile);
    ~NyAboutList() override;

    NyGlobalUser* globalUser;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
};
