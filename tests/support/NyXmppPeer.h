#pragma once

#include "NyTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

// Another XMPP client, not this program: Debian's slixmpp playing one of the
// fixture's scripts (fixture/xmpp_peer.py between two people, fixture/
// muc_peer.py in rooms), driven by lines and answering by lines.
class NyXmppPeer
{
public:
    NyXmppPeer(const QString& script, const QString& jid, const QString& password)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/") + script, jid, password,
                        QString::number(NyTest::xmppPort()) });
    }
    ~NyXmppPeer()
    {
        command({ QStringLiteral("quit") });
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(1000);
    }
    NyXmppPeer(const NyXmppPeer&) = delete;
    NyXmppPeer& operator=(const NyXmppPeer&) = delete;

    // Lines printed so far, read without blocking.
    QStringList& lines()
    {
        while (process.canReadLine())
            output.append(QString::fromUtf8(process.readLine()).trimmed());
        return output;
    }
    bool has(const QString& line) { return lines().contains(line); }

    // One command line, fields separated by tabs.
    void command(const QStringList& fields) { process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n'); }

    // A command, then the wait for its "SENT": the scripts read their next
    // line only when more input comes, so commands go one at a time.
    bool send(const QStringList& fields, int timeoutMs = 20000)
    {
        const qsizetype before = lines().count(QStringLiteral("SENT"));
        command(fields);
        QElapsedTimer clock;
        clock.start();
        while (lines().count(QStringLiteral("SENT")) == before) {
            if (clock.elapsed() > timeoutMs || process.state() == QProcess::NotRunning)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return true;
    }

    // Registers a user of the fixture's plain host, its password the name
    // and "pw".
    static bool registerUser(const QString& user)
    {
        QProcess prosodyctl;
        prosodyctl.start(QStringLiteral("prosodyctl"),
                         { QStringLiteral("--config"), NyTest::xmppFixtureDir() + QStringLiteral("/prosody.cfg.lua"),
                           QStringLiteral("register"), user, QStringLiteral("localhost"),
                           user + QStringLiteral("pw") });
        return prosodyctl.waitForFinished(20000) && prosodyctl.exitCode() == 0;
    }

    QProcess process;
    QStringList output;
};
