#pragma once

#include "widgets/pages/NyTitle_pageList.h"

// The profile creation page, shown over the start page.
class NyAccountList : public NyTitle_pageList
{
    Q_OBJECT
public:
    NyAccountList();
    ~NyAccountList() override;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
};
