// NY_SCREENSHOTS: screenshotsOfTheRoomPage
#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatInfo_widget.h"
#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "app/NyGlobalController.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyPageList.h"

#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;

namespace {

const QString roomName = QStringLiteral("lobby@conf.example");

void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// Advances the global tick `times` times by `ms` each. The tick timer is stopped in initTestCase,
// so these calls are the only time the animations see.
void tick(int times, int ms)
{
    for (int i = 0; i < times; ++i)
        NyGlobalController::instance()->tick.advance(ms);
}

QList<NyChatInfo_widget*> panelsOf(const NyListWidget& host)
{
    // findChildren searches recursively, so panels anywhere under the host are counted.
    return host.findChildren<NyChatInfo_widget*>();
}

}

// The message page of a room: the list it puts into its host, the banner
// with the room's short name and the information panel over the list.
class tst_NyChatList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    NyChat* room = nullptr;
    std::unique_ptr<NyListWidget> host;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // Every tick of these tests is given by hand.
        NyGlobalController::instance()->tick.stop();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("me"));
    }

    void init()
    {
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 1);
        room = NyChatController::instance()->addChat(account.get(), roomName);
        host = std::make_unique<NyListWidget>();
        // The odd height is what the panel geometry check relies on: 500 by 401 less a 1-pixel
        // inset on each side gives 498 by 399.
        host->resize(500, 401);
        host->show();
    }

    void cleanup()
    {
        host.reset();
        account.reset();
        manager.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        identity.reset();
        NyChatController::kill();
        NyContactController::kill();
    }

    void showingPutsTheListIntoTheHost()
    {
        NyChatList page(room);
        // The view exists only once the page has been put into a host.
        QVERIFY(!page.getView());
        host->setPage(&page);
        QVERIFY(page.getView());
        QVERIFY(host->hasItem(page.getView()));
        QCOMPARE(page.getView()->getModel().count(), 1);
        QVERIFY(host->frontBuffer->isVisible());
        // The banner starts fully transparent and fading in.
        QCOMPARE(page.getOpacity(), 0.0f);
        QVERIFY(page.isFadingIn());
    }

    // One second of visible time in, two seconds steady, one second out;
    // nothing moves while the host is hidden.
    void bannerTiming()
    {
        NyChatList page(room);
        host->setPage(&page);
        // 5 ticks of 100 ms is half of the one-second fade-in: 0.5.
        tick(5, 100);
        QCOMPARE(qRound(page.getOpacity() * 100), 50);

        host->hide();
        // Two seconds of ticks while hidden leave the opacity at 0.5.
        tick(20, 100);
        QCOMPARE(qRound(page.getOpacity() * 100), 50);
        host->show();

        // A zero step and a negative step change nothing; the opacity is still 0.5.
        tick(1, 0);
        tick(1, -30);
        QCOMPARE(qRound(page.getOpacity() * 100), 50);
        // Four more 100 ms ticks make 900 ms, still under 1 and with no hold yet. The fifth
        // reaches 1000 ms, full opacity and the single-shot 2000 ms hold.
        tick(4, 100);
        QVERIFY(page.getOpacity() < 1.0f);
        QVERIFY(!page.getHoldTimer().isActive());
        tick(1, 100);
        QCOMPARE(page.getOpacity(), 1.0f);
        QVERIFY(page.getHoldTimer().isActive());
        QCOMPARE(page.getHoldTimer().interval(), 2000);
        QVERIFY(page.getHoldTimer().isSingleShot());
        // Off the tick while it holds.
        tick(30, 100);
        QCOMPARE(page.getOpacity(), 1.0f);
        // Still fading in: the phase changes only when the hold timer fires.
        QVERIFY(page.isFadingIn());

        // Real time must pass for the 2 s hold; up to 4 s is allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!page.isFadingIn(), 4000);
        // Three 250 ms ticks are 750 ms of the one-second fade-out, leaving 0.25. The front buffer
        // stays visible until the opacity reaches 0.
        tick(3, 250);
        QCOMPARE(qRound(page.getOpacity() * 100), 25);
        QVERIFY(host->frontBuffer->isVisible());
        // The last 250 ms reaches 0 and hides the front buffer; further ticks keep it at 0.
        tick(1, 250);
        QCOMPARE(page.getOpacity(), 0.0f);
        QVERIFY(!host->frontBuffer->isVisible());
        tick(5, 100);
        QCOMPARE(page.getOpacity(), 0.0f);
    }

    void bandIsCentred_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("band");
        // The band is 50 high with its top at (height - 50) / 2. For 400 that is 175. For 401 it
        // is 175.5, rounded down to 175. The offset row gives 20 + (100 - 50) / 2 = 45.
        QTest::newRow("even height") << QRect(0, 0, 500, 400) << QRect(0, 175, 500, 50);
        QTest::newRow("odd height") << QRect(0, 0, 500, 401) << QRect(0, 175, 500, 50);
        QTest::newRow("offset") << QRect(10, 20, 300, 100) << QRect(10, 45, 300, 50);
    }

    void bandIsCentred()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, band);
        QCOMPARE(NyChatList::bandRect(area), band);
    }

    // At full opacity the band is darker than the veil around it, and a
    // long name stays inside the band.
    void bannerPainting()
    {
        const QString longName = QStringLiteral("a-room-whose-name-goes-on-and-on-far-beyond-the-band@conf.example");
        NyChat* longRoom = NyChatController::instance()->addChat(account.get(), longName);
        NyChatList page(longRoom);
        host->setPage(&page);
        // Ten 100 ms ticks complete the one-second fade-in.
        tick(10, 100);
        QCOMPARE(page.getOpacity(), 1.0f);
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // Painted straight into an image through the page's paint hook, with no window
            // involved.
            page.onPaintMe(painter, QRect(0, 0, 300, 200));
        }
        const QRect band = NyChatList::bandRect(QRect(0, 0, 300, 200));
        QCOMPARE(band.height(), 50);
        const int inside = qGray(image.pixel(2, band.top()));
        // The band's top row is darker than the rows just above and just below it.
        QVERIFY(inside < qGray(image.pixel(2, band.top() - 1)));
        QVERIFY(inside < qGray(image.pixel(2, band.bottom() + 1)));
        // The veil darkens from the bottom to the top.
        QVERIFY(qGray(image.pixel(2, 0)) < qGray(image.pixel(2, 199)));
        // The name is white text centred in the band, cut at the right.
        int lightest = 0;
        for (int x = 0; x < 300; ++x)
            lightest = qMax(lightest, qGray(image.pixel(x, band.center().y())));
        QVERIFY(lightest > 200);
        // The rows 3 pixels outside the band are uniform across the whole width, so no text
        // reaches beyond the band.
        for (int x = 0; x < 300; ++x) {
            QCOMPARE(qGray(image.pixel(x, band.top() - 3)), qGray(image.pixel(0, band.top() - 3)));
            QCOMPARE(qGray(image.pixel(x, band.bottom() + 3)), qGray(image.pixel(0, band.bottom() + 3)));
        }
        image.save(NyTest::outputFolder() + QStringLiteral("/NyChatList-banner.png"));
    }

    void panelOpensOnceAndCloses()
    {
        NyChatList page(room);
        // Before the page is in a host, showInfo does nothing.
        page.showInfo();
        QVERIFY(!page.getInfo());
        host->setPage(&page);
        page.showInfo();
        QPointer<NyChatInfo_widget> first = page.getInfo();
        QVERIFY(first);
        // A second showInfo reuses the open panel instead of adding another.
        page.showInfo();
        QCOMPARE(page.getInfo(), first.data());
        QCOMPARE(panelsOf(*host).size(), 1);
        QCOMPARE(host->frontWidget.data(), static_cast<QWidget*>(first.data()));
        // The panel is inset by 1 pixel inside the 500 by 401 host: 498 by 399 at (1, 1).
        QCOMPARE(first->geometry(), QRect(1, 1, 498, 399));

        // Closing clears the host's front widget at once and deletes the panel later.
        page.closeInfo();
        QVERIFY(!page.getInfo());
        QVERIFY(!host->frontWidget);
        NyTest::flushDeletes();
        QVERIFY(!first);
        // Closing again with nothing open must be harmless.
        page.closeInfo();

        // The panel's own "Close", then a new panel.
        page.showInfo();
        QPointer<NyChatInfo_widget> second = page.getInfo();
        // The panel's own close button has the same effect as closeInfo.
        click(*second->getCloseButton());
        QVERIFY(!page.getInfo());
        NyTest::flushDeletes();
        QVERIFY(!second);
        page.showInfo();
        QVERIFY(page.getInfo());
        QCOMPARE(panelsOf(*host).size(), 1);
    }

    // Leaving the page releases its list and its panel although the page is
    // no longer marked shown by then, and leaves nothing over the next page.
    void leavingReleasesEverything()
    {
        NyChatList page(room);
        host->setPage(&page);
        page.showInfo();
        QPointer<NyChatInfo_widget> panel = page.getInfo();
        QPointer<NyChatView_widget> view = page.getView();
        tick(3, 100);

        NyPageList next;
        // Switching the host to another page releases the list, the panel and the front buffer
        // together.
        host->setPage(&next);
        QVERIFY(!page.getInfo());
        QVERIFY(!page.getView());
        QVERIFY(!host->frontWidget);
        QVERIFY(!host->frontBuffer->isVisible());
        NyTest::flushDeletes();
        QVERIFY(!panel);
        QVERIFY(!view);
        const float opacity = page.getOpacity();
        // Once the page is left, ticks no longer move its banner.
        tick(5, 100);
        QCOMPARE(page.getOpacity(), opacity);
        // A page that is not shown opens no panel.
        page.showInfo();
        QVERIFY(!page.getInfo());

        // Shown again, the banner plays again from the start.
        host->setPage(&page);
        // Shown again, the fade restarts at 0.
        QCOMPARE(page.getOpacity(), 0.0f);
        QVERIFY(host->frontBuffer->isVisible());
    }

    void destroyedWithAnOpenPanel()
    {
        QPointer<NyChatInfo_widget> panel;
        QPointer<NyChatView_widget> view;
        {
            NyChatList page(room);
            host->setPage(&page);
            page.showInfo();
            panel = page.getInfo();
            view = page.getView();
        }
        // The page was destroyed at the end of the block while its panel was open. The host must
        // no longer point at the panel.
        QVERIFY(!host->frontWidget);
        NyTest::flushDeletes();
        QVERIFY(!panel);
        QVERIFY(!view);
        // Ticks after the page is gone must not reach it.
        tick(5, 100);
    }

    void screenshotsOfTheRoomPage()
    {
        room->AddUser(QStringLiteral("alice"), QString());
        room->AddUser(QStringLiteral("bob"), QString());
        NyChatList page(room);
        host->resize(420, 520);
        host->setPage(&page);
        // The messages mix received, sent (formatted by the identity) and system text with an
        // empty sender.
        room->addMessage(QStringLiteral("alice"), QStringLiteral("<span>Hello, everyone :)</span>"), CONV_MESSAGE_RECEIVED);
        room->addMessage(QStringLiteral("alice"), QStringLiteral("<span>Is the meeting still at three?</span>"),
                         CONV_MESSAGE_RECEIVED);
        room->addMessage(QStringLiteral("bob"), QStringLiteral("<span>It is.</span>"), CONV_MESSAGE_RECEIVED);
        room->addMessage(QStringLiteral("me"), identity->formatMessage(QStringLiteral("See you there")),
                         CONV_MESSAGE_SENT);
        room->addMessage(QString(), QStringLiteral("bob has left the room"), CONV_MESSAGE_SYSTEM);
        // Messages typed out and the banner played through.
        tick(10, 100);
        QTRY_VERIFY_WITH_TIMEOUT(!page.isFadingIn(), 4000);
        // Sixty more 100 ms ticks let the messages finish typing.
        tick(60, 100);
        room->setMsg(QStringLiteral("typing a reply"));
        // The banner has played through, so the front buffer is hidden before the shot.
        QVERIFY(!host->frontBuffer->isVisible());
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("NyChatList-messages")));
        page.showInfo();
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("NyChatList-panel")));
        page.closeInfo();
        NyChatList fresh(room);
        host->setPage(&fresh);
        // Ten 100 ms ticks bring the fresh page's banner to full opacity for the last shot.
        tick(10, 100);
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("NyChatList-banner-window")));
    }
};

NY_TEST_MAIN(tst_NyChatList)
#include "tst_NyChatList.moc"
