#pragma once

#include "NyTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Another XMPP client in chat rooms, not this program: Debian's slixmpp
// (tests/fixture/muc_peer.py) logged in as a user of the fixture and driven
// by lines, one command each ("join", "say", "subject", "quit"); what it
// prints comes back as lines.
class NyMucPeer
{
public:
    NyMucPeer(const QString& jid, const QString& password)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/muc_peer.py"), jid, password,
                        QString::number(NyTest::xmppPort()) });
    }
    ~NyMucPeer()
    {
        command({ QStringLiteral("quit") });
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(1000);
    }
    QStringList& lines()
    {
        while (process.canReadLine())
            output.append(QString::fromUtf8(process.readLine()).trimmed());
        return output;
    }
    bool has(const QString& line) { return lines().contains(line); }
    void command(const QStringList& fields) { process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n'); }

    // Makes a user of the fixture's "localhost" host.
    static bool registerUser(const QString& user, const QString& password)
    {
        QProcess prosodyctl;
        prosodyctl.start(QStringLiteral("prosodyctl"),
                         { QStringLiteral("--config"), NyTest::xmppFixtureDir() + QStringLiteral("/prosody.cfg.lua"),
                           QStringLiteral("register"), user, QStringLiteral("localhost"), password });
        return prosodyctl.waitForFinished(20000) && prosodyctl.exitCode() == 0;
    }

    QProcess process;
    QStringList output;
};
