#pragma once

#include "core/NyTypes.h"
#include "model/NyConversation.h"

#include <QObject>
#include <QStringList>
#include <QTest>
#include <QVector>

class NyContactUser;

namespace NyConversationTest {

// The texts and kinds a conversation announced with convMessageAdded: its
// reference argument cannot go into a QSignalSpy.
struct Shown
{
    explicit Shown(NyConversation* conversation)
    {
        QObject::connect(conversation, &NyConversation::convMessageAdded, &context,
                         [this](NyContactUser&, const NySafeHtml& html, convMessageType type) {
                             cleaned.append(html);
                             texts.append(html.html());
                             types.append(type);
                         });
    }
    int count() const { return int(texts.size()); }

    QObject context;
    QVector<NySafeHtml> cleaned;
    QStringList texts;
    QVector<convMessageType> types;
};

// The start-conversation form's refusals, as the columns and rows of a
// data table: the login typed, whether the one account is connected, and
// the error the form shows.
inline void addStartFormRefusals()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << true << QStringLiteral("Please enter a login.");
    QTest::newRow("no server") << QStringLiteral("friend") << true
                               << QStringLiteral("Please enter a full address, such as name@server.");
    QTest::newRow("no account connected") << QStringLiteral("friend@there") << false
                                          << QStringLiteral("No account is connected.");
}

}
