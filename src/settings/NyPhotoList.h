#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>

class NyMasterUser;

// The photo page of an identity.
class NyPhotoList : public NyTitle_pageList
{
    Q_OBJECT
public:
    explicit NyPhotoList(NyMasterUser* identity);
    ~NyPhotoList() override;

    // The identity the page edits; its owner sets it before each showing.
    QPointer<NyMasterUser> identity;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
};
