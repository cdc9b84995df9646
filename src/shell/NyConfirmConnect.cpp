/*
 * Checks a slot text before connecting a page's confirmItemClicked(uint) to its owner. The text
 * must start with the code that Qt's SLOT macro puts in front, and it must name a slot the owner's
 * meta-object knows. Otherwise a program error is reported and nothing is connected.
 */
#include "shell/NyConfirmConnect.h"

#include "core/NyConnect.h"
#include "core/NyErrorManager.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

namespace NyConfirmConnect {

void link(QObject* page, QObject* owner, const QString& slotText)
{
    if (!page || !owner)
        return;
    QByteArray member = slotText.isEmpty() ? QByteArray("1onConfirmItemClicked(unsigned int)") : slotText.toLatin1();
    // The text carries Qt's slot code in front of the signature.
    if (member.size() < 2 || member.at(0) != '0' + QSLOT_CODE) {
        NyErrorManager::instance()->programError("NyConfirmConnect - not a slot text: %s\n", member.constData());
        return;
    }
    // The code character is skipped and the rest normalized, so that spacing and type spellings
    // match what indexOfSlot looks up.
    const QByteArray signature = QMetaObject::normalizedSignature(member.constData() + 1);
    if (owner->metaObject()->indexOfSlot(signature.constData()) < 0) {
        NyErrorManager::instance()->programError("NyConfirmConnect - %s has no slot %s\n",
                                                 owner->metaObject()->className(), signature.constData());
        return;
    }
    NyConnect::text(page, SIGNAL(confirmItemClicked(uint)), owner, member.constData());
}

}
