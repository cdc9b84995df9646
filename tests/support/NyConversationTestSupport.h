#pragma once

#include "core/NyTypes.h"
#include "model/NyConversation.h"

#include <QObject>
#include <QStringList>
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

}
