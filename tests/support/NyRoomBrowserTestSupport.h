#pragma once

#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Accounts of the room-browser tests that run without the library: their
// manager records the room-list requests, and the account records the rooms
// it is asked to join. They pass for XMPP accounts, so a profile lists them.
namespace NyRoomBrowserTest {

class RecordingManager : public NyServiceManager
{
public:
    RecordingManager()
        : NyServiceManager(nullptr)
    {
    }

    QString protocolName() const override { return QStringLiteral("test"); }
    void RefreshChat(uint id, QString server) override { refreshes.append({ id, server }); }
    void ChatOpen(uint id, QString room, QString password) override
    {
        Q_UNUSED(id);
        joins.append(room);
        passwords.append(password);
    }

    // The servers asked for, in order, for one account id.
    QStringList refreshesOf(uint id) const
    {
        QStringList servers;
        for (const auto& request : refreshes)
            if (request.first == id)
                servers.append(request.second);
        return servers;
    }

    QVector<QPair<uint, QString>> refreshes;
    QStringList joins;
    // The password of each join, in the same order.
    QStringList passwords;
};

class Account : public NyServiceInterpreter
{
public:
    Account(RecordingManager* manager, NyMasterUser* identity, const QString& accountLogin)
        : NyServiceInterpreter(manager, identity)
    {
        setLogin(accountLogin);
    }

    QString ServiceType() override { return QStringLiteral("Nyvora (XMPP)"); }

    void OpenChat(QString room, QString password) override
    {
        joined.append(room);
        NyServiceInterpreter::OpenChat(room, password);
    }

    // What the library's answer does to the account's state, without the library.
    void goOnline()
    {
        setStatus(SERVICE_CONNECTED);
        NyServiceController::instance()->ServiceConnected(*this);
    }

    void goOffline()
    {
        setStatus(SERVICE_DISCONNECTED);
        NyServiceController::instance()->emitServiceDisconnected(*this);
    }

    QStringList joined;
};

}

#include "chatrooms/NyChatServer_widget.h"
#include "chatrooms/NyChatService_list.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <vector>

namespace NyRoomBrowserTest {

// A press and a release in the widget, as a click of the user.
inline void click(QWidget& widget)
{
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// A double click as the user makes it: the list view takes a double click
// that does not follow a press on the same row for a press.
inline void doubleClick(QWidget* viewport, const QPoint& at)
{
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

// The pop-ups open on the screen now.
inline QList<NyContextualView*> openViews()
{
    QList<NyContextualView*> views;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<NyContextualView*>(widget))
            if (view->isVisible())
                views << view;
    return views;
}

inline QString titleOf(const NyExpandWidget* section)
{
    return section->headerItem->title->getText();
}

// A profile of two identities with recorded accounts of its own, and its
// room browser. Nothing runs the library: rooms are handed to the accounts
// as the library's answers would be.
struct Browser
{
    Browser()
    {
        second = profile.addMasterUser();
    }

    ~Browser()
    {
        widget.reset();
        accounts.clear();
    }

    Account* addAccount(NyMasterUser* identity, const QString& login, const QStringList& servers)
    {
        accounts.push_back(std::make_unique<Account>(&manager, identity, login));
        Account* account = accounts.back().get();
        account->setAccountId(uint(accounts.size()));
        identity->accounts.append(account);
        for (const QString& server : servers)
            account->addChatServer(server);
        return account;
    }

    void show()
    {
        widget = std::make_unique<NyChatServer_widget>(&profile);
        widget->resize(360, 600);
        widget->show();
    }

    NyChatService_list& page() { return *widget->getPage(); }
    QString title() { return page().title; }

    NyGlobalUser profile;
    NyMasterUser* second = nullptr;
    RecordingManager manager;
    std::vector<std::unique_ptr<Account>> accounts;
    std::unique_ptr<NyChatServer_widget> widget;
};

}
