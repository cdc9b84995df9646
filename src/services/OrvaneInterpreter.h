#pragma once

#include "services/NyServiceInterpreter.h"

#include <QString>
#include <QVector>

class OrvaneManager;
class OrvaneOptionList;
class OrvaneServiceList;

// An XMPP account.
class OrvaneInterpreter : public NyServiceInterpreter
{
    Q_OBJECT
public:
    explicit OrvaneInterpreter(NyMasterUser* identity);
    ~OrvaneInterpreter() override;

    QString ServiceType() override;
    // The type name of XMPP accounts, as accounts and the account files keep it.
    static QString typeName();

    // The conference servers every XMPP account offers after its own
    // server's (found at log-in): the setting "xmpp/conferenceServers" of
    // nyData/nyConfig.ini (host names separated by commas), or two public
    // servers without it. Entries that are no host name are left out.
    static QVector<QString> defaultChatServers();

    OrvaneManager* orvaneManager;
    OrvaneServiceList* orvaneNewAccountPage = nullptr;
    OrvaneOptionList* orvaneOptionMenu = nullptr;
    OrvaneServiceList* orvaneEditPage = nullptr;
};
