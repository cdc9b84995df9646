#pragma once

#include "NyTestSupport.h"

#include <QProcess>
#include <QStringList>

// Another XMPP client, not this program: Debian's slixmpp running one of the
// fixture's scripts (tests/fixture/xmpp_peer.py unless told otherwise),
// logged in as the given address on the fixture's port and driven by
// tab-separated command lines; it prints what it receives, one line each.
class NyXmppPeer
{
public:
    NyXmppPeer(const QString& jid, const QString& password,
               const QString& script = QStringLiteral("xmpp_peer.py"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/") + script, jid, password,
                        QString::number(NyTest::xmppPort()) });
    }
    ~NyXmppPeer() { quit(); }

    // Lines printed so far, read without blocking.
    QStringList& lines()
    {
        while (process.canReadLine())
            output.append(QString::fromUtf8(process.readLine()).trimmed());
        return output;
    }
    bool has(const QString& line) { return lines().contains(line); }
    int countOf(const QString& prefix)
    {
        int found = 0;
        for (const QString& line : lines())
            found += line.startsWith(prefix) ? 1 : 0;
        return found;
    }
    // True once the peer has logged in and said so ("READY"); false when it
    // ended or did not within the time.
    bool waitReady(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([this] {
            return has(QStringLiteral("READY")) || process.state() == QProcess::NotRunning;
        }, timeoutMs) && has(QStringLiteral("READY"));
    }

    void command(const QStringList& fields) { process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n'); }

    // Logs out and ends the client; nothing happens when it already ended.
    void quit()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        command({ QStringLiteral("quit") });
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(1000);
    }

    QProcess process;
    QStringList output;
};
