#include "NyBridgeTestSupport.h"
#include "NyPictureTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleConversation.h"
#include "core/pictures/NyPictureDecoder.h"
#include "core/pictures/NyPictureShrinker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>

#include <imgstore.h>

// What a room member's details text says of its status and message, as
// libpurple writes it: "<b>Status</b>: Away: message<br />".
class tst_NyPurpleChatDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // What must decode does so on a loaded machine too: the refusals
        // here come from the checks, and the time limit has its own test.
        NyPictureDecoder::timeLimitMs = 60000;
        NyBridgeTest::registerMetaTypes();
        NyApiController::instance()->startThread();
    }

    void statusAndMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no status") << "<b>Nick:</b> dave" << int(Online) << "";
        QTest::newRow("online") << "<b>Status</b>: Available<br />" << int(Online) << "";
        QTest::newRow("away with message") << "<b>Status</b>: Away: out for lunch<br />" << int(Away)
                                           << "out for lunch";
        QTest::newRow("away alone") << "<b>Status</b>: Away<br /><b>Nick:</b> x" << int(Away) << "";
        QTest::newRow("extended away") << "Status: Extended Away" << int(Away) << "";
        QTest::newRow("do not disturb") << "Status: Do Not Disturb: busy" << int(Busy) << "busy";
        QTest::newRow("status at the end") << "Status:" << int(Online) << "";
        QTest::newRow("message at the end") << "Status: Away:   " << int(Away) << "";
        QTest::newRow("non-ASCII message") << "Status: Away: café ☕<br />" << int(Away) << "café ☕";
    }

    void statusAndMessage()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, message);
        QCOMPARE(int(NyPurpleApi::notify_getStatus(text)), status);
        QCOMPARE(NyPurpleApi::notify_getStatusString(text), message);
    }

    // A member's photo comes in its details; the library thread hands it to
    // a worker, which keeps a copy of at most 96 by 96 pixels of what passes
    // the check and nothing of the rest.
    void memberPhotoIsCopiedSmall_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("copy");
        QTest::newRow("a photo") << NyPictureTest::greyPng(96, 96) << QSize(96, 96);
        QTest::newRow("2048 by 1024") << NyPictureTest::greyPng(2048, 1024) << QSize(96, 48);
        QTest::newRow("wider than 2048") << NyPictureTest::greyPng(2100, 40) << QSize(0, 0);
        QTest::newRow("2100 by 2100") << NyPictureTest::greyPng(2100, 2100) << QSize(0, 0);
        QTest::newRow("10,686 scans") << NyPictureTest::crafted("scans-10686.jpg") << QSize(0, 0);
        QTest::newRow("40 frames") << NyPictureTest::crafted("frames-2048.gif") << QSize(96, 96);
    }

    void memberPhotoIsCopiedSmall()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, copy);
        auto* user = new NyPurpleChatUser;
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
            const int id = purple_imgstore_add_with_id(g_memdup2(picture.constData(), gsize(picture.size())),
                                                       size_t(picture.size()), "photo.png");
            api->notify_getPhotoPath(user, QStringLiteral("<b>Photo:</b> <img id='%1'><br />").arg(id));
            purple_imgstore_unref_by_id(id);
        });
        QString path;
        int waiting = 1;
        QElapsedTimer clock;
        clock.start();
        while (waiting > 0 && clock.elapsed() < 10000) {
            QTest::qWait(10);
            NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
                waiting = api->memberPhotos().waitingCount();
                path = user->photoPath;
            });
        }
        QCOMPARE(waiting, 0);
        QCOMPARE(QImage(path).size(), copy);
        if (!copy.isEmpty())
            QVERIFY(path.startsWith(QString::fromLatin1(NyPurpleApi::photoFolder)));
        // The member's copy goes with the member.
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) { api->deleteChatUser(user); });
        QVERIFY(path.isEmpty() || !QFile::exists(path));
    }

    void cleanupTestCase() { NyApiController::kill(); }
};

NY_TEST_MAIN(tst_NyPurpleChatDetails)
#include "tst_NyPurpleChatDetails.moc"
