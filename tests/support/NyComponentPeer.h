#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <functional>

// The fixture's external component "silent.localhost" played by
// tests/fixture/xmpp_component.py: a peer that speaks as any address of its
// domain without logging in, sends raw stanzas and floods, and reports every
// stanza it receives.
class NyComponentPeer
{
public:
    ~NyComponentPeer() { stop(); }

    // The component's numbered user i ("u00042"): the nick it takes in
    // rooms and the local part of its address.
    static QString user(int i) { return QStringLiteral("u%1").arg(i, 5, 10, QLatin1Char('0')); }
    static QString address(int i) { return user(i) + QStringLiteral("@silent.localhost"); }
    static QStringList users(int first, int count)
    {
        QStringList names;
        for (int i = first; i < first + count; ++i)
            names.append(user(i));
        return names;
    }

    static int port()
    {
        const int port = qEnvironmentVariableIntValue("NY_XMPP_COMPONENT_PORT");
        return port > 0 ? port : 5347;
    }

    bool start()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/xmpp_component.py"), QString::number(port()) });
        return process.waitForStarted(10000) && waitFor([this] { return ready; }, 20000);
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("quit\n");
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }

    // Sends one command line (fields separated by tabs) and waits until it went out.
    bool command(const QStringList& fields, int timeoutMs = 30000)
    {
        const int before = sent;
        process.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
        return waitFor([this, before] { return sent > before; }, timeoutMs);
    }
    bool stanza(const QString& xml) { return command({ QStringLiteral("stanza"), xml }); }

    // What the component counted for the requests of ids prefix<i> it sent
    // (the "count" command); -1 when it did not tell.
    int count(const QString& prefix)
    {
        counts.remove(prefix);
        if (!command({ QStringLiteral("count"), prefix }))
            return -1;
        poll();
        return counts.value(prefix, -1);
    }

    // Every stanza received so far, each on one line.
    const QStringList& received()
    {
        poll();
        return stanzas;
    }
    bool hasReceived(const QString& part)
    {
        for (const QString& stanza : received())
            if (stanza.contains(part))
                return true;
        return false;
    }

    // Waits until the server asks the contact (one of the component's
    // addresses) for its presence on an account's behalf: the account has
    // put it on its list.
    bool waitForSubscriptionRequest(const QString& contact, int timeoutMs = 10000)
    {
        const QString to = QStringLiteral("to=\"%1\"").arg(contact);
        return waitFor(
            [&] {
                for (const QString& stanza : received())
                    if (stanza.contains(QStringLiteral("type=\"subscribe\"")) && stanza.contains(to))
                        return true;
                return false;
            },
            timeoutMs);
    }

    // A ping from one of the component's addresses to an account's full
    // address, answered by the library: whatever the component sent before
    // it has been read and handled by then.
    bool pingThrough(const QString& to, const QString& from = QStringLiteral("u99999@silent.localhost/r"))
    {
        const QString id = QStringLiteral("through%1").arg(++pings);
        if (!stanza(QStringLiteral("<iq type='get' id='%1' from='%2' to='%3'><ping xmlns='urn:xmpp:ping'/></iq>")
                        .arg(id, from, to)))
            return false;
        return waitFor([&] { return hasReceived(QStringLiteral("id=\"%1\"").arg(id)); }, 10000);
    }

    // Runs the event loop until the condition holds; false after the timeout.
    bool waitFor(const std::function<bool()>& done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            poll();
            if (done())
                return true;
            if (clock.elapsed() > timeoutMs || process.state() == QProcess::NotRunning)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
    }

private:
    void poll()
    {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).chopped(1);
            if (line == QLatin1String("READY"))
                ready = true;
            else if (line == QLatin1String("SENT"))
                ++sent;
            else if (line.startsWith(QLatin1String("IN\t")))
                stanzas.append(line.mid(3));
            else if (line.startsWith(QLatin1String("COUNT\t")))
                counts.insert(line.section(QLatin1Char('\t'), 1, 1), line.section(QLatin1Char('\t'), 2).toInt());
        }
    }

    QProcess process;
    QStringList stanzas;
    QHash<QString, int> counts;
    bool ready = false;
    int sent = 0;
    int pings = 0;
};
