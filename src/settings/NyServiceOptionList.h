#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyServiceInterpreter;
class NySeparatorWidget;
class NyStandardItemWidget;

// The small menu of one account: "Edit service" and "Delete service". It
// only announces the choice; the account rows turn it into their requests.
class NyServiceOptionList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyServiceOptionList(NyServiceInterpreter* account);
    ~NyServiceOptionList() override;

    QPointer<NyStandardItemWidget> editItem;
    QPointer<NyStandardItemWidget> deleteItem;
    NyServiceInterpreter* account;
    QPointer<NySeparatorWidget> separator;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onModifyService();
    void onDeleteService();

Q_SIGNALS:
    void modifyService();
    void deleteService();
};
