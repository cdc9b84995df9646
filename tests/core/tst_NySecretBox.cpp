/*
 * Tests a singleton that seals passwords into tokens and reveals them again, keeping its key
 * either in a Secret Service keyring or in a private key file. freshBox kills the instance and
 * makes a new one, acting like the next start of the program. init deletes the key file and the
 * keyring mark before every test, so each test begins with no stored key. The keyring case runs
 * this same binary again inside its own session bus with an unlocked keyring, and passes a token
 * sealed with the file key, and that key, through environment variables. keyringChild skips unless
 * that environment is set.
 */
#include "NyTestSupport.h"

#include "core/NySecretBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A fresh box, as the next start of the program would make it.
static NySecretBox* freshBox()
{
    // kill drops the current object, so instance() builds a new one that has to find its key
    // again.
    NySecretBox::kill();
    return NySecretBox::instance();
}

class tst_NySecretBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Both files go before kill, so the next box has no key and no record that a keyring ever
        // held one.
        QFile::remove(NySecretBox::keyFilePath());
        QFile::remove(NySecretBox::keyringMarkPath());
        NySecretBox::kill();
    }

    void withoutKeyringTheKeyGoesToAPrivateFile()
    {
        NySecretBox* box = freshBox();
        const QString token = box->protect(QStringLiteral("s3cr3t-pässword"));
        QVERIFY(NySecretBox::isToken(token));
        // The password's text must not appear anywhere in the token.
        QVERIFY(!token.contains(QStringLiteral("s3cr3t")));
        // Outside a session with a keyring, the key is kept in the key file.
        QCOMPARE(box->keyOrigin(), QStringLiteral("file"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(NySecretBox::keyFilePath()).constData(), &info), 0);
        // With the file type masked off, only the owner read and write bits may be set.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        // The next start reads the same key back.
        QCOMPARE(freshBox()->reveal(token), QStringLiteral("s3cr3t-pässword"));
    }

    void eachValueHasItsOwnNonce()
    {
        NySecretBox* box = freshBox();
        // The same value sealed twice gives two different tokens, so each call draws a new nonce.
        QVERIFY(box->protect(QStringLiteral("same")) != box->protect(QStringLiteral("same")));
    }

    void legacyPlainValuesReadAsThey()
    {
        // A string that is not in token form comes back unchanged, so passwords stored as plain
        // text still read.
        QCOMPARE(freshBox()->reveal(QStringLiteral("plain old password")), QStringLiteral("plain old password"));
        // An empty password seals to an empty string, not to a token.
        QCOMPARE(freshBox()->protect(QString()), QString());
    }

    void anUnreadableTokenGivesAnEmptyPassword_data()
    {
        QTest::addColumn<bool>("loseKey");
        QTest::addColumn<bool>("damage");
        QTest::newRow("key lost") << true << false;
        QTest::newRow("value damaged") << false << true;
    }

    void anUnreadableTokenGivesAnEmptyPassword()
    {
        QFETCH(bool, loseKey);
        QFETCH(bool, damage);
        QString token = freshBox()->protect(QStringLiteral("hunter2"));
        if (loseKey)
            QVERIFY(QFile::remove(NySecretBox::keyFilePath()));
        if (damage)
            token[token.size() - 3] = token.at(token.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QCOMPARE(freshBox()->reveal(token), QString());
        // A string with the token prefix but too little data after it also reveals empty.
        QCOMPARE(freshBox()->reveal(QStringLiteral("nysb1:AAAA")), QString());
        // Saved again with its empty password, the value stays as it was,
        // to open again once its key is back.
        QCOMPARE(NySecretBox::instance()->protect(QString(), token), token);
        const QString readable = NySecretBox::instance()->protect(QStringLiteral("x"));
        // Over a token that does open, an empty password clears the value.
        QCOMPARE(NySecretBox::instance()->protect(QString(), readable), QString());
    }

    // Runs the keyring half in a session bus of its own with a Secret Service.
    void aSecretServiceKeepsTheKey()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/dbus-run-session"))
            || !QFile::exists(QStringLiteral("/usr/bin/gnome-keyring-daemon")))
            QSKIP("dbus-run-session or gnome-keyring-daemon is missing");
        // A temporary home and XDG directories keep the child's keyring and key file out of the
        // user's own.
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NY_TEST_SESSION_BUS"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        // Without the caller's bus address, the child only reaches the bus that dbus-run-session
        // starts for it.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QProcess child;
        // A value sealed here, without keyring, with the key file's key.
        const QString fileToken = freshBox()->protect(QStringLiteral("sealed-without-keyring"));
        QFile keyFile(NySecretBox::keyFilePath());
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        // The key file's contents are handed over, so the child can write the file back later.
        env.insert(QStringLiteral("NY_TEST_KEY_FILE"), QString::fromLatin1(keyFile.readAll().trimmed()));
        env.insert(QStringLiteral("NY_TEST_FILE_TOKEN"), fileToken);
        child.setProcessEnvironment(env);
        // Unlocks a fresh keyring with a password read from standard input, then runs this binary
        // again ($0, the path given after the script) with only keyringChild selected.
        const QString script = QStringLiteral(
            "echo -n testpw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
            "\"$0\" keyringChild");
        child.start(QStringLiteral("dbus-run-session"),
                    { QStringLiteral("--"), QStringLiteral("bash"), QStringLiteral("-c"), script,
                      QCoreApplication::applicationFilePath() });
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitCode() == 0, output.constData());
        // A skip also exits with 0, so the child's output must show keyringChild as passed.
        QVERIFY2(output.contains("PASS   : tst_NySecretBox::keyringChild"), output.constData());
    }

    void keyringChild()
    {
        if (qEnvironmentVariableIsEmpty("NY_TEST_SESSION_BUS"))
            QSKIP("runs inside aSecretServiceKeepsTheKey");
        NySecretBox* box = freshBox();
        const QString token = box->protect(QStringLiteral("keyring-kept"));
        QCOMPARE(box->keyOrigin(), QStringLiteral("keyring"));
        // With a keyring available, no key file is written.
        QVERIFY(!QFile::exists(NySecretBox::keyFilePath()));
        NySecretBox* again = freshBox();
        QCOMPARE(again->reveal(token), QStringLiteral("keyring-kept"));
        QCOMPARE(again->keyOrigin(), QStringLiteral("keyring"));

        // A key file left from a start without keyring still opens its values.
        QFile keyFile(NySecretBox::keyFilePath());
        QVERIFY(keyFile.open(QIODevice::WriteOnly));
        // Writes the file back the way a start without a keyring left it, with a trailing newline.
        keyFile.write(qgetenv("NY_TEST_KEY_FILE") + '\n');
        keyFile.close();
        NySecretBox* both = freshBox();
        // Both keys are usable at once: the file opens its old token, the keyring opens its own,
        // and the keyring stays the key's origin.
        QCOMPARE(both->reveal(qEnvironmentVariable("NY_TEST_FILE_TOKEN")), QStringLiteral("sealed-without-keyring"));
        QCOMPARE(both->reveal(token), QStringLiteral("keyring-kept"));
        QCOMPARE(both->keyOrigin(), QStringLiteral("keyring"));

        // The keyring locked: its value stays sealed and unread, the user is
        // told why, and no key file takes the keyring's place.
        QVERIFY(QFile::remove(NySecretBox::keyFilePath()));
        QProcess lock;
        // Locks the default collection through the Secret Service Lock method, called with gdbus.
        lock.start(QStringLiteral("gdbus"),
                   { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                     QStringLiteral("org.freedesktop.secrets"), QStringLiteral("--object-path"),
                     QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("--method"),
                     QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                     QStringLiteral("['/org/freedesktop/secrets/aliases/default']") });
        QVERIFY(lock.waitForFinished(10000));
        QVERIFY2(lock.exitCode() == 0, lock.readAllStandardError().constData());
        NySecretBox* locked = freshBox();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(locked->reveal(token), QString());
        // The time is logged to show how long the locked keyring takes to answer before reveal
        // gives up.
        qDebug("the locked keyring answered in %lld ms", clock.elapsed());
        QCOMPARE(locked->failureReason(), QStringLiteral("the keyring is locked or does not answer"));
        // The spy is attached before protect is called, so it counts only these two calls.
        QSignalSpy reported(locked, &NySecretBox::passwordNotStored);
        QCOMPARE(locked->protect(QStringLiteral("typed-while-locked")), QString());
        QCOMPARE(locked->protect(QStringLiteral("typed-while-locked"), token), token);
        QVERIFY(!QFile::exists(NySecretBox::keyFilePath()));
        // Two protect calls but one signal: only the call with no previous token to keep reports a
        // loss.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().first().toString(), QStringLiteral("the keyring is locked or does not answer"));
    }

    // The keyring away (no session bus) while it holds the installation's
    // key: nothing is sealed with a new key file, and nothing is opened.
    void aKeyringAwayIsNotReplacedByAKeyFile()
    {
        // Sealed with the file key, since no mark exists yet.
        const QString token = freshBox()->protect(QStringLiteral("sealed-with-the-file"));
        QVERIFY(QFile::remove(NySecretBox::keyFilePath()));
        // An empty mark file records that the keyring held the installation's key.
        QFile mark(NySecretBox::keyringMarkPath());
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.close();
        NySecretBox* away = freshBox();
        QSignalSpy reported(away, &NySecretBox::passwordNotStored);
        QCOMPARE(away->reveal(token), QString());
        QCOMPARE(away->failureReason(), QStringLiteral("the keyring is locked or does not answer"));
        QCOMPARE(away->protect(QStringLiteral("new-one")), QString());
        QCOMPARE(away->protect(QStringLiteral("new-one")), QString());
        QCOMPARE(away->protect(QStringLiteral("another"), token), token);
        QVERIFY(!QFile::exists(NySecretBox::keyFilePath()));
        // Three protect calls and two signals, one for each call that had no previous token to
        // return.
        QCOMPARE(reported.size(), 2);

        // Without the mark, a keyring that never held the key is no reason
        // to store nothing: the key file is the fallback.
        QVERIFY(QFile::remove(NySecretBox::keyringMarkPath()));
        NySecretBox* absent = freshBox();
        QVERIFY(NySecretBox::isToken(absent->protect(QStringLiteral("new-one"))));
        QCOMPARE(absent->keyOrigin(), QStringLiteral("file"));
    }
};

NY_TEST_MAIN(tst_NySecretBox)
#include "tst_NySecretBox.moc"
