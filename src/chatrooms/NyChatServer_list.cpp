/*
 * Fills one account's page with a collapsed NyExpandWidget per chat server. Each section holds
 * that server's NyChatRoom_list page and a NyChatServer_menuList as its header's menu, and four
 * parallel vectors share one index per server. CreatePage adds the account's known servers and
 * then connects the account's signals. Rooms that arrive go to the matching model; servers that
 * are added, removed or refreshed change the sections; no-answer and listed reports are recorded
 * in three sets that titleOf reads to word each header. DeletePage disconnects and tears every
 * section down.
 */
#include "chatrooms/NyChatServer_list.h"

#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatServer_menuList.h"
#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

NyChatServer_list::NyChatServer_list(NyServiceInterpreter* serviceAccount)
    : account(serviceAccount)
{
}

NyChatServer_list::~NyChatServer_list()
{
    // A page that is still shown is reported to its host before DeletePage empties every section.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyChatServer_list::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatServer_list - CreatePage\n");
    // Servers are added before the account's signals are connected; without an account the page
    // stays empty and connects nothing.
    populateService();
    if (!account)
        return;
    connect(account, &NyServiceInterpreter::serviceChatRoom_Added, this, &NyChatServer_list::onServiceChatRoom_Added);
    connect(account, &NyServiceInterpreter::serviceChatServer_added, this,
            &NyChatServer_list::onServiceChatServer_added);
    connect(account, &NyServiceInterpreter::serviceChatServer_removed, this,
            &NyChatServer_list::onServiceChatServer_removed);
    connect(account, &NyServiceInterpreter::serviceChatServer_refresh, this,
            &NyChatServer_list::onServiceChatServer_refresh);
    connect(account, &NyServiceInterpreter::serviceChatServer_noAnswer, this,
            &NyChatServer_list::onServiceChatServer_noAnswer);
    connect(account, &NyServiceInterpreter::serviceChatServer_listed, this,
            &NyChatServer_list::onServiceChatServer_listed);
}

void NyChatServer_list::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    // Read before the base call, since only a page that was shown has sections to clear.
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyChatServer_list - DeletePage\n");
    // Cut off first, so that no report reaches vectors that are being emptied.
    if (account)
        account->disconnect(this);
    clearService();
}

void NyChatServer_list::populateService()
{
    if (!account)
        return;
    const QVector<QString> names = account->getChatServers();
    for (const QString& server : names)
        addServer(server);
}

// The search is linear and ignores case, and gives -1 for an unknown server. The index it returns
// is valid in all four vectors.
int NyChatServer_list::indexOf(const QString& server) const
{
    for (int i = 0; i < servers.size(); ++i)
        if (servers.at(i).compare(server, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

NyExpandWidget* NyChatServer_list::sectionOf(const QString& server) const
{
    const int i = indexOf(server);
    return i < 0 ? nullptr : sections.at(i);
}

NyChatRoom_model* NyChatServer_list::modelOf(const QString& server) const
{
    const int i = indexOf(server);
    // Null while that server's room list page is not shown.
    return i < 0 ? nullptr : roomLists.at(i)->getModel();
}

void NyChatServer_list::forgetAnswer(const QString& server)
{
    const QString key = server.toLower();
    unanswered.remove(key);
    roomless.remove(key);
    vacant.remove(key);
}

void NyChatServer_list::requestRooms(const QString& server)
{
    // The last answer is forgotten even when there is no account or manager to ask.
    forgetAnswer(server);
    if (account && account->getManager())
        account->getManager()->RefreshChat(account->getAccountId(), server);
}

void NyChatServer_list::addServer(const QString& server)
{
    // A name already present in any case is ignored.
    if (indexOf(server) >= 0)
        return;
    NyLog::instance()->trace("NyChatServer_list - addServer\n");
    auto* section = new NyExpandWidget(server, QString());
    // Sections start collapsed; only setFilter opens them.
    section->headerItem->setHighlighted(0);
    section->setSeparatorHidden(true);
    section->collapse();
    auto* roomList = new NyChatRoom_list(account, server);
    section->setPage(*roomList);
    auto* menu = new NyChatServer_menuList(account, server);
    section->headerItem->morePage = menu;
    section->headerItem->moreEnabled = true;
    // In the account's order: a server found on the account's own server
    // comes before those listed earlier.
    const QVector<QString>& order = account ? account->getChatServers() : QVector<QString>();
    // A server missing from the account's order has rank -1 and goes last, and any section whose
    // server is missing from the order is passed over. For example, with the order [A, B, C] and A
    // and C present, B of rank 1 passes A (rank 0) and stops before C (rank 2), so it lands at 1.
    const qsizetype rank = order.indexOf(server);
    int at = 0;
    while (at < servers.size() && (rank < 0 || order.indexOf(servers.at(at)) < rank))
        ++at;
    sections.insert(at, section);
    servers.insert(at, server);
    roomLists.insert(at, roomList);
    menus.insert(at, menu);
    // The host gets the section at the same index as the vectors.
    Q_EMIT insertWidget(uint(at), *section, 0, Qt::Alignment());
    // Each new server is asked for its rooms at once.
    requestRooms(server);
}

void NyChatServer_list::clearService()
{
    // The vectors are copied and emptied before anything is deleted. Room lists are deleted now,
    // which tears down their models and views; sections are hidden at once, and sections and menus
    // are deleted later.
    const QVector<NyChatRoom_list*> lists = roomLists;
    const QVector<NyExpandWidget*> leavingSections = sections;
    const QVector<NyChatServer_menuList*> leavingMenus = menus;
    sections.clear();
    servers.clear();
    roomLists.clear();
    menus.clear();
    unanswered.clear();
    roomless.clear();
    vacant.clear();
    for (NyChatRoom_list* list : lists)
        delete list;
    for (NyExpandWidget* section : leavingSections) {
        section->hide();
        section->deleteLater();
    }
    for (NyChatServer_menuList* menu : leavingMenus)
        menu->deleteLater();
}

QString NyChatServer_list::titleOf(int index) const
{
    const QString key = servers.at(index).toLower();
    // A missing answer wins over an empty list, and an empty list wins over a count; vacant
    // changes only the wording of the empty case.
    if (unanswered.contains(key))
        return tr("%1 did not answer").arg(servers.at(index));
    if (roomless.contains(key))
        return (vacant.contains(key) ? tr("%1 has no rooms with anyone in them") : tr("%1 has no rooms"))
            .arg(servers.at(index));
    const NyChatRoom_model* model = roomLists.at(index)->getModel();
    if (!model)
        return servers.at(index);
    const int shown = model->rowCount();
    // The count is of visible rows, so a search changes it; for example, 3 visible rows give the
    // server's name followed by " 3", and none gives the bare name.
    return shown == 0 ? model->getServer() : model->getServer() + QLatin1Char(' ') + QString::number(shown);
}

void NyChatServer_list::updateTitles()
{
    for (int i = 0; i < sections.size(); ++i)
        sections.at(i)->headerItem->setText(titleOf(i));
}

void NyChatServer_list::setFilter(const QString& text)
{
    for (int i = 0; i < roomLists.size(); ++i) {
        NyChatRoom_model* model = roomLists.at(i)->getModel();
        // An empty text reports no match, so it collapses every section; so does a list that is
        // not shown and has no model.
        if (model && model->setFilter(text))
            sections.at(i)->expand();
        else
            sections.at(i)->collapse();
    }
    updateTitles();
}

void NyChatServer_list::refreshAll()
{
    // Each model is emptied, which sends a height of 0, and its header shows the bare name until
    // answers come.
    for (int i = 0; i < servers.size(); ++i) {
        if (NyChatRoom_model* model = roomLists.at(i)->getModel())
            model->clear();
        sections.at(i)->headerItem->setText(servers.at(i));
        requestRooms(servers.at(i));
    }
}

void NyChatServer_list::onServiceChatRoom_Added(QString server, QString room, QString description, uint users)
{
    NyChatRoom_model* model = modelOf(server);
    if (!model)
        return;
    // A room that says it has no one is left out; one that says nothing is listed.
    if (users == 0) {
        // Recorded so that an empty list later on reads as one with no rooms that have anyone in
        // them.
        vacant.insert(server.toLower());
        return;
    }
    // A room that arrives ends any no-answer or no-rooms title; the vacant mark stays.
    unanswered.remove(server.toLower());
    roomless.remove(server.toLower());
    model->addRoom(room, description, users);
    // Every section's title is rewritten on each room that arrives.
    updateTitles();
}

void NyChatServer_list::onServiceChatServer_added(QString server)
{
    addServer(server);
}

void NyChatServer_list::onServiceChatServer_removed(QString server)
{
    const int i = indexOf(server);
    if (i < 0)
        return;
    NyLog::instance()->trace("NyChatServer_list - onServiceChatServer_removed\n");
    // The entry is taken from all four vectors at the same index, keeping them aligned.
    NyExpandWidget* section = sections.takeAt(i);
    NyChatRoom_list* roomList = roomLists.takeAt(i);
    NyChatServer_menuList* menu = menus.takeAt(i);
    forgetAnswer(servers.takeAt(i));
    // The host lets go of the section before its room list is deleted and the section is dropped.
    Q_EMIT removeWidget(*section);
    delete roomList;
    section->hide();
    section->deleteLater();
    menu->deleteLater();
}

void NyChatServer_list::onServiceChatServer_refresh(QString server)
{
    const int i = indexOf(server);
    if (i >= 0) {
        if (NyChatRoom_model* model = roomLists.at(i)->getModel())
            model->clear();
        sections.at(i)->headerItem->setText(server);
    }
    // The request goes out even for a server that has no section.
    requestRooms(server);
}

void NyChatServer_list::onServiceChatServer_noAnswer(QString server)
{
    const int i = indexOf(server);
    if (i < 0)
        return;
    NyLog::instance()->trace("NyChatServer_list - onServiceChatServer_noAnswer\n");
    unanswered.insert(server.toLower());
    sections.at(i)->headerItem->setText(titleOf(i));
}

void NyChatServer_list::onServiceChatServer_listed(QString server)
{
    const int i = indexOf(server);
    if (i < 0)
        return;
    const NyChatRoom_model* model = roomLists.at(i)->getModel();
    // Rooms hidden by a search are rooms all the same.
    if (!model || !model->getRooms().isEmpty())
        return;
    NyLog::instance()->trace("NyChatServer_list - onServiceChatServer_listed\n");
    roomless.insert(server.toLower());
    sections.at(i)->headerItem->setText(titleOf(i));
}
