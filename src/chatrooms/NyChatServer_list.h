#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

class NyChatRoom_list;
class NyChatRoom_model;
class NyChatServer_menuList;
class NyExpandWidget;
class NyServiceInterpreter;

// The content of one account's section of the room browser: a closed
// section per conference server of the account, each holding that server's
// room list and offering the server's menu; a server that gave no list, or a
// list with no room to show, says so in its title. Server names are compared
// without regard to case.
class NyChatServer_list : public NyPageList
{
    Q_OBJECT
public:
    explicit NyChatServer_list(NyServiceInterpreter* account);
    ~NyChatServer_list() override;

    // Filters every server's rooms and opens exactly the servers that hold
    // a match.
    void setFilter(const QString& text);
    // Empties every server's rooms and asks each server for its list again.
    void refreshAll();
    // The titles of every server, worded in the language now.
    void updateTitles();

    NyServiceInterpreter* getAccount() const { return account; }
    const QVector<QString>& getServers() const { return servers; }
    const QVector<NyExpandWidget*>& getSections() const { return sections; }
    const QVector<NyChatRoom_list*>& getRoomLists() const { return roomLists; }
    const QVector<NyChatServer_menuList*>& getMenus() const { return menus; }
    // The section and the room model of a server, or null.
    NyExpandWidget* sectionOf(const QString& server) const;
    NyChatRoom_model* modelOf(const QString& server) const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceChatRoom_Added(QString server, QString room, QString description, uint users);
    void onServiceChatServer_added(QString server);
    void onServiceChatServer_removed(QString server);
    void onServiceChatServer_refresh(QString server);
    void onServiceChatServer_noAnswer(QString server);
    void onServiceChatServer_listed(QString server);

private:
    void populateService();
    void addServer(const QString& server);
    void clearService();
    int indexOf(const QString& server) const;
    void requestRooms(const QString& server);
    // Forgets what the server said when last asked.
    void forgetAnswer(const QString& server);
    QString titleOf(int index) const;

    QPointer<NyServiceInterpreter> account;
    QVector<NyExpandWidget*> sections;
    QVector<QString> servers;
    QVector<NyChatRoom_list*> roomLists;
    QVector<NyChatServer_menuList*> menus;
    // What the servers said when last asked, lower-cased names; each
    // section says so until its server is asked again or a room comes.
    // Those that gave no list:
    QSet<QString> unanswered;
    // those whose whole list held no room to show:
    QSet<QString> roomless;
    // and those that listed rooms with no one in them, which are left out.
    QSet<QString> vacant;
};
