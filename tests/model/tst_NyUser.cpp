/*
 * Tests the base NyUser on its own: the defaults of a new user, how a status change picks a
 * default picture and in what order signals arrive, which own pictures are accepted or refused,
 * status messages, change signals from text setters, derived names, and the status table in
 * English and French. record connects every change signal of a user to a Recorder, so a test
 * compares the exact sequence of events after one step. Tests connect it after their setup calls,
 * keeping those signals out of the log.
 */
#include "NyTestSupport.h"
#include "NyModelFixture.h"

#include "model/NyUser.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>
#include <QTest>

using namespace NyModelFixture;

namespace {

// Default pictures per status; the tests expect Idle to share the away picture, and Invisible,
// Offline and statuses past the named ones to take the offline picture.
const QString onlinePic = QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png");
const QString awayPic = QStringLiteral("nyData/nyPictures/defaultAwayPicture.png");
const QString busyPic = QStringLiteral("nyData/nyPictures/defaultBusyPicture.png");
const QString offlinePic = QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png");

// Every change signal of a user, in the order of arrival.
void record(NyUser& user, Recorder& log)
{
    // Each lambda captures log by reference, so the Recorder must stay alive for as long as the
    // user can still emit.
    QObject::connect(&user, &NyUser::userLoginUpdate, [&log](const QString& v) { log.add("login " + v); });
    QObject::connect(&user, &NyUser::userNickUpdate, [&log](const QString& v) { log.add("nick " + v); });
    QObject::connect(&user, &NyUser::userEmoteUpdate, [&log](const QString& v) { log.add("emote " + v); });
    // Statuses are logged by number, so expected lists read "status 0" for Online.
    QObject::connect(&user, &NyUser::userStatusUpdate, [&log](Status s) { log.add(QStringLiteral("status %1").arg(int(s))); });
    QObject::connect(&user, &NyUser::userStatusStringUpdate, [&log](const QString& v) { log.add("string " + v); });
    QObject::connect(&user, &NyUser::userPictureUpdate, [&log](const QString& v) { log.add("picture " + v); });
    QObject::connect(&user, &NyUser::userColorUpdate, [&log](const QColor& c) { log.add("color " + c.name()); });
}

}

class tst_NyUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }

    // A new user is Offline with the offline default picture, a white colour and the Arial font,
    // has empty names and no parent object.
    void newUser()
    {
        NyUser user;
        QCOMPARE(user.getStatus(), Offline);
        QCOMPARE(user.getCurrentStatusName(), QStringLiteral("Offline"));
        QCOMPARE(user.getStatusString(true), QString());
        QCOMPARE(user.getStatusText(), QStringLiteral("Offline"));
        QCOMPARE(user.getPicture(), offlinePic);
        QVERIFY(user.isDefaultPicture());
        QCOMPARE(user.getColor(), QColor(255, 255, 255));
        QCOMPARE(user.getFont().family(), QStringLiteral("Arial"));
        QVERIFY(user.getLogin().isEmpty() && user.getNick().isEmpty() && user.getEmote().isEmpty());
        QVERIFY(user.parent() == nullptr);
    }

    // A user without a photo of its own: the picture follows the status and
    // is announced before the status; statuses without their own picture
    // take the Offline one.
    void statusChangeFollowsPicture_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("picture");

        // Status numbers are 0 Online, 1 Away, 2 Busy, 3 Idle, 4 Invisible, 5 Offline, then 6 and
        // 7 with no name, as statusTable lists.
        QTest::newRow("offline to online") << 5 << 0 << QStringList { "picture " + onlinePic, "status 0" } << onlinePic;
        QTest::newRow("offline to away") << 5 << 1 << QStringList { "picture " + awayPic, "status 1" } << awayPic;
        QTest::newRow("offline to busy") << 5 << 2 << QStringList { "picture " + busyPic, "status 2" } << busyPic;
        QTest::newRow("idle takes the away picture") << 0 << 3 << QStringList { "picture " + awayPic, "status 3" } << awayPic;
        // Away and Idle share a picture, so only the status signal fires.
        QTest::newRow("away to idle keeps the same picture") << 1 << 3 << QStringList { "status 3" } << awayPic;
        QTest::newRow("invisible takes the offline picture") << 0 << 4 << QStringList { "picture " + offlinePic, "status 4" } << offlinePic;
        QTest::newRow("no status takes the offline picture") << 2 << 6 << QStringList { "picture " + offlinePic, "status 6" } << offlinePic;
        QTest::newRow("out of range takes the offline picture") << 1 << 7 << QStringList { "picture " + offlinePic, "status 7" } << offlinePic;
        QTest::newRow("offline to invisible keeps the same picture") << 5 << 4 << QStringList { "status 4" } << offlinePic;
        // Setting the current status again emits neither signal.
        QTest::newRow("same status again emits nothing") << 0 << 0 << QStringList {} << onlinePic;
    }

    void statusChangeFollowsPicture()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QFETCH(QString, picture);

        NyUser user;
        // The starting status is set before record connects, so its signals stay out of the log.
        user.setStatus(Status(from));
        Recorder log;
        record(user, log);
        user.setStatus(Status(to));
        QCOMPARE(log.events, expected);
        QCOMPARE(user.getPicture(), picture);
        QCOMPARE(user.getStatus(), Status(to));
        QVERIFY(user.isDefaultPicture());
    }

    // With an own picture set, status changes emit only status signals and the current picture
    // stays, while getStatusPicture still follows the status.
    void ownPictureStaysOverStatusChanges()
    {
        NyUser user;
        user.setPicture(ownPicture());
        QCOMPARE(user.getPicture(), ownPicture());
        QVERIFY(!user.isDefaultPicture());
        Recorder log;
        record(user, log);
        user.setStatus(Online);
        user.setStatus(Busy);
        QCOMPARE(log.events, (QStringList { "status 0", "status 2" }));
        QCOMPARE(user.getPicture(), ownPicture());
        QCOMPARE(user.getStatusPicture(), busyPic);
    }

    void setPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("stored");

        const QString own = ownPicture();
        QTest::newRow("own picture") << own << QStringList { "picture " + own } << own;
        // Another status's default picture is replaced by the current status's default; the signal
        // fires although the stored path stays the same, while passing the current picture itself
        // emits nothing.
        QTest::newRow("another status's picture becomes the current one") << busyPic << QStringList { "picture " + onlinePic } << onlinePic;
        // Missing, empty and unreadable paths are refused without a signal, and the picture stays
        // as it was.
        QTest::newRow("missing file") << "nyData/nyTest/missing.png" << QStringList {} << onlinePic;
        QTest::newRow("empty path") << QString() << QStringList {} << onlinePic;
        QTest::newRow("not a picture") << brokenPicture() << QStringList {} << onlinePic;
        QTest::newRow("the current picture") << onlinePic << QStringList {} << onlinePic;
    }

    void setPicture()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        QFETCH(QString, stored);

        NyUser user;
        user.setStatus(Online);
        Recorder log;
        record(user, log);
        user.setPicture(path);
        QCOMPARE(log.events, expected);
        QCOMPARE(user.getPicture(), stored);
    }

    // Refused paths also leave an own picture in place.
    void unloadablePictureKeepsTheOwnOne()
    {
        NyUser user;
        user.setPicture(ownPicture());
        Recorder log;
        record(user, log);
        user.setPicture(brokenPicture());
        user.setPicture(QStringLiteral("nyData/nyTest/nowhere.png"));
        QVERIFY(log.events.isEmpty());
        QCOMPARE(user.getPicture(), ownPicture());
    }

    void statusString()
    {
        NyUser user;
        user.setStatus(Online);
        Recorder log;
        record(user, log);

        // A repeat of the same message emits nothing, so the log holds one At lunch.
        user.setStatusString(QStringLiteral("At lunch"));
        QCOMPARE(user.getStatusText(), QStringLiteral("At lunch"));
        user.setStatusString(QStringLiteral("At lunch"));
        // The status's own name is no message, and says so every time.
        user.setStatusString(QStringLiteral("Online"));
        user.setStatusString(QStringLiteral("Online"));
        QCOMPARE(log.events, (QStringList { "string At lunch", "string ", "string " }));
        QCOMPARE(user.getStatusString(true), QString());
        // Without true, getStatusString falls back to the status name when no message is set.
        QCOMPARE(user.getStatusString(), QStringLiteral("Online"));
        QCOMPARE(user.getStatusText(), QStringLiteral("Online"));

        // Another status's name is a message like any other.
        user.setStatusString(QStringLiteral("Busy"));
        QCOMPARE(user.getStatusString(true), QStringLiteral("Busy"));
    }

    // Nick comparison is case-sensitive, so Alice and alice both emit, while each repeat of an
    // equal value emits nothing; the colour is logged by name, so 58, 177, 222 reads #3ab1de.
    void textSettersEmitOnRealChanges()
    {
        NyUser user;
        Recorder log;
        record(user, log);
        user.setNick(QStringLiteral("Alice"));
        user.setNick(QStringLiteral("Alice"));
        user.setNick(QStringLiteral("alice"));
        user.setLogin(QStringLiteral("alice@localhost"));
        user.setLogin(QStringLiteral("alice@localhost"));
        user.setEmote(QStringLiteral("happy"));
        user.setEmote(QStringLiteral("happy"));
        user.setColor(QColor(58, 177, 222));
        user.setColor(QColor(58, 177, 222));
        QCOMPARE(log.events, (QStringList { "nick Alice", "nick alice", "login alice@localhost", "emote happy", "color #3ab1de" }));
    }

    void names_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("emote");
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("nickWithEmote");

        QTest::newRow("full address") << "alice@localhost" << "Alice" << "happy" << "alice" << "Alice - happy";
        QTest::newRow("no at-sign, no emote") << "alice" << "Alice" << "" << "alice" << "Alice";
        QTest::newRow("room member") << "room@conference.localhost/bob" << "bob" << "" << "room" << "bob";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }

    void names()
    {
        QFETCH(QString, login);
        QFETCH(QString, nick);
        QFETCH(QString, emote);
        QFETCH(QString, loginName);
        QFETCH(QString, nickWithEmote);

        NyUser user;
        user.setLogin(login);
        user.setNick(nick);
        user.setEmote(emote);
        QCOMPARE(user.getLoginName(), loginName);
        QCOMPARE(user.getNickWithEmote(), nickWithEmote);
    }

    void statusTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("online");

        QTest::newRow("0") << 0 << "Online" << "En ligne" << onlinePic << true;
        QTest::newRow("1") << 1 << "Away" << "Absent" << awayPic << true;
        QTest::newRow("2") << 2 << "Busy" << "Occupé" << busyPic << true;
        QTest::newRow("3") << 3 << "Idle" << "Inactif" << awayPic << true;
        QTest::newRow("4") << 4 << "Invisible" << "Invisible" << offlinePic << false;
        QTest::newRow("5") << 5 << "Offline" << "Hors ligne" << offlinePic << false;
        // Statuses 6 and 7 have no name and count as online, yet both take the offline picture.
        QTest::newRow("6") << 6 << "" << "" << offlinePic << true;
        QTest::newRow("7") << 7 << "" << "" << offlinePic << true;
    }

    void statusTable()
    {
        QFETCH(int, status);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QFETCH(QString, picture);
        QFETCH(bool, online);

        QCOMPARE(NyUser::getStatusName(Status(status)), english);
        QCOMPARE(NyUser::getDefaultPicture(Status(status)), picture);
        NyUser user;
        user.setStatus(Status(status));
        QCOMPARE(user.isOnline(), online);
        QCOMPARE(user.getCurrentStatusName(), english);

        QTranslator translator;
        // Loads the French catalogue from the working directory; it is removed before the
        // comparison, so a failed row leaves no translator installed for the next one.
        QVERIFY(translator.load(QStringLiteral("nyVo_fr.qm"), QStringLiteral(".")));
        QCoreApplication::installTranslator(&translator);
        const QString translated = NyUser::getStatusName(Status(status));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(translated, french);
    }
};

NY_TEST_MAIN(tst_NyUser)
#include "tst_NyUser.moc"
