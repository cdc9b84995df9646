#pragma once

#include "NyTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Users of the XMPP fixture's server. Tests run at once share the server, so
// a test that logs in registers users of its own, their names starting with
// a prefix no other test uses; a user shared by two tests would see the
// other's messages, contacts and sessions.
namespace NyTest {

// Runs prosodyctl on the fixture's configuration; true when it succeeded.
// What it printed goes to the output given, or nowhere.
inline bool prosodyctl(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("prosodyctl"),
              QStringList { QStringLiteral("--config"), xmppFixtureDir() + QStringLiteral("/prosody.cfg.lua") }
                  + arguments);
    const bool done = run.waitForFinished(20000);
    if (output)
        *output = run.readAll();
    return done && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// Registers user@host with the password (user + "pw" when none is given) as
// a new user: one of that name left by an earlier run of the test goes
// first, with its roster and its stored messages. False when the server did
// not take the user.
inline bool registerUser(const QString& user, const QString& password = QString(),
                         const QString& host = QStringLiteral("localhost"))
{
    prosodyctl({ QStringLiteral("deluser"), user + QLatin1Char('@') + host });
    QByteArray said;
    if (prosodyctl({ QStringLiteral("register"), user, host,
                     password.isNull() ? user + QStringLiteral("pw") : password },
                   &said))
        return true;
    qWarning("registering %s@%s: %s", qPrintable(user), qPrintable(host), said.constData());
    return false;
}

// One user's file of one of the server's stores ("roster", "blocklist")
// for the "localhost" host.
inline QString storeFile(const QString& store, const QString& owner)
{
    return xmppFixtureDir() + QStringLiteral("/data/localhost/") + store + QLatin1Char('/') + owner
        + QStringLiteral(".dat");
}

// What that file holds; empty while the server has written none.
inline QString storedText(const QString& store, const QString& owner)
{
    QFile file(storeFile(store, owner));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether the server's roster item of the contact holds the key:
// "subscription" for a contact of the roster (not a pending request), "ask"
// for the owner's own request waiting for the contact's answer.
inline bool rosterItemHas(const QString& owner, const QString& contact, const QString& key)
{
    const QRegularExpression item(QStringLiteral("\\[\"%1\"\\] = \\{(?:[^{}]|\\{[^{}]*\\})*\\[\"%2\"\\]")
                                      .arg(QRegularExpression::escape(contact), key));
    return item.match(storedText(QStringLiteral("roster"), owner)).hasMatch();
}

// Writes a user's roster of the "localhost" host into the server's storage
// before the user first logs in: each contact with presence shared both
// ways. False when the file could not be written.
inline bool writeRoster(const QString& owner, const QStringList& contacts)
{
    QString text = QStringLiteral("return {\n\t[false] = {\n\t\t[\"version\"] = 1;\n\t\t[\"pending\"] = {};\n\t};\n");
    for (const QString& contact : contacts)
        text += QStringLiteral("\t[\"%1\"] = {\n\t\t[\"subscription\"] = \"both\";\n\t\t[\"groups\"] = {};\n\t};\n").arg(contact);
    text += QStringLiteral("};\n");
    const QString path = storeFile(QStringLiteral("roster"), owner);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

}
