#pragma once

#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyMessageModel.h"
#include "model/messages/NyTimeItem.h"
#include "shell/NyvoraWindow.h"

#include <QDateTime>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

// What the tests of message rows share: an identity with one account and a
// conversation window, the global tick replayed by hand, and a clock that
// the tests set, which the message models and the time rows both read.
namespace NyConversationRows {

inline QDateTime& now()
{
    static QDateTime time(QDate(2024, 3, 1), QTime(9, 5));
    return time;
}

// That time of day on a day of the tests, 1 the first.
inline void setNow(const QTime& time, int day = 1)
{
    now() = QDateTime(QDate(2024, 3, 1).addDays(day - 1), time);
}

inline QTime clock()
{
    return now().time();
}

inline qint64 modelClock()
{
    return now().toMSecsSinceEpoch();
}

struct World
{
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyTestAccount> account;
    std::unique_ptr<NyvoraWindow> window;

    void prepare()
    {
        NyModelFixture::prepare();
        NySmileyController::instance()->Creating();
        NyServiceTest::startViews();
        // Typing steps are replayed with chosen tick lengths.
        NyGlobalController::instance()->tick.stop();
        NyGlobalController::instance()->tick.interval = 10;
        NyTimeItem::clock = &clock;
        NyMessageModel::clock = &modelClock;
        identity = std::make_unique<NyMasterUser>();
        identity->setColor(QColor(58, 177, 222));
        identity->setTextColor(QColor(16, 32, 48));
        account = std::make_unique<NyTestAccount>(identity.get());
        window = std::make_unique<NyvoraWindow>(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"));
        NyConversationController::instance()->setConversationWindow(window.get());
    }

    void release()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        account->CloseAllConversation();
        NyTest::flushDeletes();
        NyConversationController::kill();
        account.reset();
        identity.reset();
        NyContactController::kill();
        NyTimeItem::clock = &QTime::currentTime;
        NyMessageModel::clock = &QDateTime::currentMSecsSinceEpoch;
    }
};

// Runs the global tick until no text of the rows is being typed any more.
inline void typeOut(const QVector<NyBaseItem*>& rows)
{
    NyTimer& tick = NyGlobalController::instance()->tick;
    for (int step = 0; step < 10000; ++step) {
        bool typing = false;
        for (NyBaseItem* row : rows) {
            if (auto* message = qobject_cast<NyMessageItem*>(row))
                typing = typing || message->text().isTyping();
            if (auto* info = qobject_cast<NyInfoItem*>(row))
                typing = typing || info->text().isTyping();
        }
        if (!typing)
            return;
        tick.advance(60);
    }
}

// The text colours a document shows its characters in.
inline QVector<QColor> inkOf(QTextDocument* document)
{
    QVector<QColor> colours;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                colours.append(it.fragment().charFormat().foreground().color());
    return colours;
}

}
