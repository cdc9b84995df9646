#include "NyBridgeTestSupport.h"
#include "NyPictureTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleConversation.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <imgstore.h>

// What a room member's details text says of its status and message, as
// libpurple writes it: "<b>Status</b>: Away: message<br />".
class tst_NyPurpleChatDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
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

    // A member's photo comes in its details; it is saved for the room's
    // views only when its header passes the check, and never decoded else.
    void memberPhotoIsCheckedBeforeDecoding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("saved");
        QTest::newRow("a photo") << 96 << 96 << true;
        QTest::newRow("wider than 2048") << 2100 << 40 << false;
        QTest::newRow("2100 by 2100") << 2100 << 2100 << false;
    }

    void memberPhotoIsCheckedBeforeDecoding()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, saved);
        QDir().mkpath(QString::fromLatin1(NyPurpleApi::photoFolder));
        const QByteArray png = NyPictureTest::greyPng(width, height);
        QString path;
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
            const int id = purple_imgstore_add_with_id(g_memdup2(png.constData(), gsize(png.size())), size_t(png.size()),
                                                       "photo.png");
            NyPurpleChatUser user;
            api->notify_getPhotoPath(&user, QStringLiteral("<b>Photo:</b> <img id='%1'><br />").arg(id));
            path = user.photoPath;
            purple_imgstore_unref_by_id(id);
        });
        QCOMPARE(!path.isEmpty(), saved);
        if (saved) {
            QCOMPARE(QImage(path).size(), QSize(width, height));
            QFile::remove(path);
        }
    }

    void cleanupTestCase() { NyApiController::kill(); }
};

NY_TEST_MAIN(tst_NyPurpleChatDetails)
#include "tst_NyPurpleChatDetails.moc"
