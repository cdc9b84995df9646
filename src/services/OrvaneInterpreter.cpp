/*
 * Builds the XMPP account type. The constructor takes the shared OrvaneManager as its protocol
 * manager and makes the three settings pages: the new-account and edit pages are both
 * OrvaneServiceList, told apart by the last argument 0 or 1. It stores these pages in the base
 * class's generic page pointers, then seeds the account's conference servers from
 * defaultChatServers. The destructor deletes the pages it made and nulls both the typed and the
 * base pointers.
 */
#include "services/OrvaneInterpreter.h"

#include "core/NyConfigFile.h"
#include "core/NyLog.h"
#include "services/OrvaneManager.h"
#include "settings/OrvaneOptionList.h"
#include "settings/OrvaneServiceList.h"

#include <QRegularExpression>
#include <QSettings>

OrvaneInterpreter::OrvaneInterpreter(NyMasterUser* owner)
    : NyServiceInterpreter(OrvaneManager::instance(), owner)
    , orvaneManager(OrvaneManager::instance())
{
    NyLog::instance()->trace("OrvaneInterpreter - OrvaneInterpreter\n");
    orvaneNewAccountPage = new OrvaneServiceList(owner, this, 0);
    orvaneOptionMenu = new OrvaneOptionList(this);
    orvaneEditPage = new OrvaneServiceList(owner, this, 1);
    // The base class reaches the pages through these generic pointers; the typed copies are the
    // ones the destructor deletes.
    newAccountPage = orvaneNewAccountPage;
    optionMenu = orvaneOptionMenu;
    editPage = orvaneEditPage;
    icon = QStringLiteral("nyData/nyIcon/iconXmpp.png");
    banner = QStringLiteral("nyData/nyLogo/bannerNyvora.png");
    const QVector<QString> servers = defaultChatServers();
    for (const QString& server : servers)
        addChatServer(server);
}

OrvaneInterpreter::~OrvaneInterpreter()
{
    NyLog::instance()->trace("OrvaneInterpreter - ~OrvaneInterpreter\n");
    delete orvaneNewAccountPage;
    delete orvaneOptionMenu;
    delete orvaneEditPage;
    // Cleared together with the typed copies, so no pointer to a deleted page is left in either
    // set.
    newAccountPage = optionMenu = editPage = nullptr;
    orvaneNewAccountPage = orvaneEditPage = nullptr;
    orvaneOptionMenu = nullptr;
}

QString OrvaneInterpreter::ServiceType()
{
    return typeName();
}

QString OrvaneInterpreter::typeName()
{
    return QStringLiteral("Nyvora (XMPP)");
}

QVector<QString> OrvaneInterpreter::defaultChatServers()
{
    const QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("xmpp/conferenceServers"));
    // Only a missing key gives the two defaults; a key that is present but has no usable entry
    // yields an empty list.
    if (!value.isValid())
        return { QStringLiteral("conference.jabber.org"), QStringLiteral("chat.jabberfr.org") };
    // A host name of the usual size, without an address's other parts.
    static const QRegularExpression host(QRegularExpression::anchoredPattern(QStringLiteral("[^@/\\s,]{1,255}")));
    QVector<QString> servers;
    for (const QString& entry : value.toStringList()) {
        const QString server = entry.trimmed();
        // Example: entries "chat.example.org", "user@host" and " chat.example.org" give one
        // server: the second fails the pattern on '@', and the third trims to a duplicate and is
        // dropped.
        if (host.match(server).hasMatch() && !servers.contains(server))
            servers.append(server);
    }
    return servers;
}
