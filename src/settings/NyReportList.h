#pragma once

#include "widgets/pages/NyTitle_pageList.h"

class NyGlobalUser;

// The page that reports a bug.
class NyReportList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyReportList(NyGlobalUser* profile);
    ~NyReportList() override;

    NyGlobalUser* globalUser;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
};
