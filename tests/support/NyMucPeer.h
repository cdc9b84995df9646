/*
 * Runs a Python helper as a second XMPP client on the fixture's port, giving it the address,
 * password and port as arguments. Tests send it tab-separated command lines on its input, and
 * every line it prints is kept, trimmed, in output. Destruction asks it to quit and kills it if it
 * lingers.
 */
#pragma once

#include "NyTestSupport.h"

#include <QProcess>
#include <QStringList>

// Another XMPP client, not this program: Debian's slixmpp in rooms
// (tests/fixture/muc_peer.py), driven by lines, on the fixture's port.
class NyMucPeer
{
public:
    NyMucPeer(const QString& jid, const QString& password)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes the helper write UTF-8, which lines() decodes.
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
        // Kills the helper if it has not finished five seconds after "quit".
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(1000);
    }
    QStringList& lines()
    {
        // Only whole lines are taken; a partial line waits in the buffer for its newline.
        while (process.canReadLine())
            output.append(QString::fromUtf8(process.readLine()).trimmed());
        return output;
    }
    // Compares whole trimmed lines, not parts of lines.
    bool has(const QString& line) { return lines().contains(line); }
    void command(const QStringList& fields) { process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n'); }

    QProcess process;
    QStringList output;
};
