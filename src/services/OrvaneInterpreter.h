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

    // The conference servers every new XMPP account offers, in order: the
    // product's own, then two public ones. A setting: the tests put loopback
    // hosts in it.
    static QVector<QString>& defaultChatServers();

    OrvaneManager* orvaneManager;
    OrvaneServiceList* orvaneNewAccountPage = nullptr;
    OrvaneOptionList* orvaneOptionMenu = nullptr;
    OrvaneServiceList* orvaneEditPage = nullptr;
};
