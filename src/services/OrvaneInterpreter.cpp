#include "services/OrvaneInterpreter.h"

#include "core/NyLog.h"
#include "services/OrvaneManager.h"
#include "settings/OrvaneOptionList.h"
#include "settings/OrvaneServiceList.h"

OrvaneInterpreter::OrvaneInterpreter(NyMasterUser* owner)
    : NyServiceInterpreter(OrvaneManager::instance(), owner)
    , orvaneManager(OrvaneManager::instance())
{
    NyLog::instance()->trace("OrvaneInterpreter - OrvaneInterpreter\n");
    orvaneNewAccountPage = new OrvaneServiceList(owner, this, 0);
    orvaneOptionMenu = new OrvaneOptionList(this);
    orvaneEditPage = new OrvaneServiceList(owner, this, 1);
    newAccountPage = orvaneNewAccountPage;
    optionMenu = orvaneOptionMenu;
    editPage = orvaneEditPage;
    icon = QStringLiteral("nyData/nyIcon/iconXmpp.png");
    banner = QStringLiteral("nyData/nyLogo/bannerNyvora.png");
    for (const QString& server : std::as_const(defaultChatServers()))
        addChatServer(server);
}

OrvaneInterpreter::~OrvaneInterpreter()
{
    NyLog::instance()->trace("OrvaneInterpreter - ~OrvaneInterpreter\n");
    delete orvaneNewAccountPage;
    delete orvaneOptionMenu;
    delete orvaneEditPage;
    newAccountPage = optionMenu = editPage = nullptr;
    orvaneNewAccountPage = orvaneEditPage = nullptr;
    orvaneOptionMenu = nullptr;
}

QString OrvaneInterpreter::ServiceType()
{
    return QStringLiteral("Nyvora (XMPP)");
}

QVector<QString>& OrvaneInterpreter::defaultChatServers()
{
    static QVector<QString> servers = { QStringLiteral("conference.nyvora.org"), QStringLiteral("conference.jabber.org"),
                                        QStringLiteral("chat.jabberfr.org") };
    return servers;
}
