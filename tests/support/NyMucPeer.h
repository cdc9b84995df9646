#pragma once

#include "NyXmppPeer.h"

// Another XMPP client, not this program: Debian's slixmpp in rooms
// (tests/fixture/muc_peer.py), driven by lines, on the fixture's port.
class NyMucPeer : public NyXmppPeer
{
public:
    NyMucPeer(const QString& jid, const QString& password)
        : NyXmppPeer(QStringLiteral("muc_peer.py"), jid, password)
    {
    }
};
