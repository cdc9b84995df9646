/*
 * Finds where a room name goes in a saved-room list kept in name order; Creating only logs.
 */
#include "chatrooms/NyChatController.h"

#include "core/NyLog.h"
#include "model/NyChatContact.h"

void NyChatController::Creating()
{
    NyLog::instance()->trace("NyChatController - Creating\n");
}

int NyChatController::getChatPos(const QVector<NyChatContact*>& list, const QString& name)
{
    const QString key = name.toLower();
    for (int i = 0; i < list.size(); ++i) {
        const QString other = list.at(i)->getName().toLower();
        const qsizetype common = qMin(key.size(), other.size());
        qsizetype k = 0;
        while (k < common && key.at(k) == other.at(k))
            ++k;
        // Example: name "b" in list a, b, bb: "a" is smaller and skipped, "b" is equal and
        // skipped, "bb" is longer and begins with "b", so 2 is returned.
        if (k < common) {
            if (key.at(k).unicode() < other.at(k).unicode())
                return i;
            continue;
        }
        // One begins the other: a longer room name goes after the name.
        if (other.size() > key.size())
            return i;
    }
    return int(list.size());
}
