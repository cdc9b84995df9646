#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QString>

class NyChatRoom_delegate;
class NyChatRoom_model;
class NyServiceInterpreter;
class QListView;

// The room list of one conference server of one account, shown in the
// server's section of the room browser: a frameless list view exactly as
// tall as its rows, so that the browser scrolls instead of the list.
class NyChatRoom_list : public NyPageList
{
    Q_OBJECT
public:
    NyChatRoom_list(NyServiceInterpreter* account, const QString& server);
    ~NyChatRoom_list() override;

    // Null while the page is not shown.
    NyChatRoom_model* getModel() const { return model; }
    QListView* getView() const { return view; }
    const QString& getServer() const { return server; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onRefreshHeight(uint height);

private:
    QString server;
    QPointer<NyServiceInterpreter> account;
    QListView* view = nullptr;
    NyChatRoom_model* model = nullptr;
    NyChatRoom_delegate* delegate = nullptr;
};
