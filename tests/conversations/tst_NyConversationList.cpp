#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/page/NyConvInfo_widget.h"
#include "conversations/page/NyConversationFrame_widget.h"
#include "app/NyGlobalController.h"
#include "look/NySmileyController.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A picture of its own size in one colour, written into the work folder.
QString drawnPicture(const QString& name, const QSize& size, const QColor& colour)
{
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    const QString path = QStringLiteral("nyData/nyTest/") + name + QStringLiteral(".png");
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

bool inBodyLine(NyListWidget& host, QWidget* widget)
{
    return widget && host.bodyLine->boxLayout()->indexOf(widget) >= 0;
}

}

// The page of one conversation in its host: the message view put in at
// every showing, the splash played over it step by step on the global tick,
// the separator and the picture column once it has gone, and the
// information panel laid over the messages on request.
class tst_NyConversationList : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyTestAccount> account;
    std::unique_ptr<NyConversation> conversation;
    std::unique_ptr<NyListWidget> host;
    QString picture;

    NyConversationList* page() { return conversation->getPage(); }
    static void tick(int times, int ms = 250)
    {
        for (int i = 0; i < times; ++i)
            NyGlobalController::instance()->tick.advance(ms);
    }
    // The splash as the front buffer would show it, on a transparent picture.
    QImage paintedSplash()
    {
        QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        page()->onPaintMe(painter, image.rect());
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NySmileyController::instance()->Creating();
        NyServiceTest::startViews();
        NyGlobalController::instance()->tick.stop();
        identity = std::make_unique<NyMasterUser>();
        account = std::make_unique<NyTestAccount>(identity.get());
        picture = drawnPicture(QStringLiteral("wide"), QSize(400, 300), QColor(20, 160, 40));
    }

    void init()
    {
        conversation = std::make_unique<NyConversation>(account.get(), QStringLiteral("bob@localhost"));
        NyContactUser* bob = conversation->getContact();
        bob->setNick(QStringLiteral("Bob"));
        bob->setPicture(picture);
        host = std::make_unique<NyListWidget>();
        host->resize(300, 400);
        host->show();
        host->setPage(page());
    }

    void cleanup()
    {
        host.reset();
        conversation.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        account.reset();
        identity.reset();
        NyConversationController::kill();
        NyContactController::kill();
    }

    // Each showing puts a new message view into the host, keeps the footer
    // bar hidden and starts the splash from nothing.
    void showingBuildsTheMessageView()
    {
        NyConversationView_widget* first = page()->getMessageView();
        QVERIFY(first);
        QVERIFY(host->hasItem(first));
        QVERIFY(page()->footer && page()->footer->isHidden());
        QVERIFY(host->frontBuffer->isVisible());
        QVERIFY(page()->isFadingIn());
        QCOMPARE(page()->splashOpacity(), 0.0f);

        tick(2);
        QPointer<NyConversationView_widget> old(first);
        host->clearList();
        NyTest::flushDeletes();
        QVERIFY(!old);
        QVERIFY(!host->frontBuffer->isVisible());
        host->setPage(page());
        QVERIFY(page()->getMessageView());
        QCOMPARE(page()->splashOpacity(), 0.0f);
        QVERIFY(page()->isFadingIn());
    }

    // Four steps of 250 ms bring the splash in; it holds on a single 2 s
    // wait; typing starts the fade-out at once, and when it has gone the
    // host gets the separator and the picture column.
    void splashByTicks()
    {
        tick(3);
        QCOMPARE(page()->splashOpacity(), 0.75f);
        tick(1);
        QCOMPARE(page()->splashOpacity(), 1.0f);
        QVERIFY(page()->holdTimer().isActive());
        QCOMPARE(page()->holdTimer().interval(), 2000);
        tick(4);
        QCOMPARE(page()->splashOpacity(), 1.0f);

        conversation->setInputText(QStringLiteral("h"));
        QVERIFY(!page()->isFadingIn());
        QVERIFY(!page()->holdTimer().isActive());
        tick(1);
        QCOMPARE(page()->splashOpacity(), 0.75f);
        // More typing, or the switch once more, changes nothing now.
        conversation->setInputText(QStringLiteral("he"));
        page()->onSwitchOpacity();
        tick(2);
        QCOMPARE(page()->splashOpacity(), 0.25f);
        QVERIFY(!page()->getSeparator());
        tick(1);
        QCOMPARE(page()->splashOpacity(), 0.0f);
        QVERIFY(!host->frontBuffer->isVisible());
        QVERIFY(inBodyLine(*host, page()->getSeparator()));
        QVERIFY(inBodyLine(*host, page()->getFrame()));
        QVERIFY(!page()->getSeparator()->isHorizontal());
        QCOMPARE(host->bodyLine->boxLayout()->indexOf(page()->getFrame()),
                 host->bodyLine->boxLayout()->indexOf(page()->getSeparator()) + 1);
        tick(4);
        QCOMPARE(host->bodyLine->boxLayout()->count(), 3);

        // Taken off the host, the page takes both back.
        QPointer<NySeparatorWidget> separator(page()->getSeparator());
        QPointer<NyConversationFrame_widget> frame(page()->getFrame());
        host->clearList();
        QVERIFY(!inBodyLine(*host, separator));
        NyTest::flushDeletes();
        QVERIFY(!separator && !frame);
    }

    // Typing while the splash comes in fades it out from where it is.
    void typingWhileFadingIn()
    {
        tick(2);
        conversation->setInputText(QStringLiteral("x"));
        QVERIFY(!page()->holdTimer().isActive());
        tick(1);
        QCOMPARE(page()->splashOpacity(), 0.25f);
        tick(1);
        QVERIFY(page()->getFrame());
    }

    // The hold is wall-clock time: it ends on its own after two seconds.
    void holdRunsOut()
    {
        tick(4);
        QVERIFY(page()->isFadingIn());
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isFadingIn(), 5000);
        tick(4);
        QVERIFY(page()->getFrame());
    }

    // A hidden host keeps the splash at nothing, however long it waits;
    // shown, it starts from there.
    void hiddenHostStaysAtZero()
    {
        host->hide();
        tick(10);
        QCOMPARE(page()->splashOpacity(), 0.0f);
        host->show();
        page()->onUpdateOpacity(0);
        page()->onUpdateOpacity(-40);
        QCOMPARE(page()->splashOpacity(), 0.0f);
        tick(1);
        QCOMPARE(page()->splashOpacity(), 0.25f);
    }

    void splashGeometry_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        // Fitted into 290 x 300 with its ratio kept; the band lies 20 below.
        QTest::newRow("400x300 in 300x400") << QSize(300, 400) << QSize(400, 300) << QRect(5, 57, 290, 217);
        QTest::newRow("small, grown by half") << QSize(300, 400) << QSize(40, 30) << QRect(120, 143, 60, 45);
        QTest::newRow("tall in a low list") << QSize(300, 150) << QSize(100, 200) << QRect(138, 15, 25, 50);
        QTest::newRow("no picture") << QSize(300, 400) << QSize(0, 0) << QRect(150, 165, 0, 0);
    }

    void splashGeometry()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        const QRect rect = NyConversationList::splashPictureRect(QRect(QPoint(0, 0), area), picture);
        QCOMPARE(rect, expected);
        const QRect band = NyConversationList::splashBandRect(QRect(QPoint(0, 0), area), rect);
        QCOMPARE(band, QRect(0, rect.top() + rect.height() + 20, area.width(), 50));
    }

    // The first paint comes at opacity 0 and shows nothing. At full
    // strength the picture, the band and the nick are there, and the
    // picture was read once: gone from the disk, it is still drawn.
    void splashPainting()
    {
        const QImage nothing = paintedSplash();
        bool empty = true;
        for (int y = 0; y < nothing.height() && empty; y += 7)
            for (int x = 0; x < nothing.width() && empty; x += 7)
                empty = qAlpha(nothing.pixel(x, y)) == 0;
        QVERIFY(empty);

        tick(4);
        QVERIFY(QFile::remove(picture));
        const QImage full = paintedSplash();
        drawnPicture(QStringLiteral("wide"), QSize(400, 300), QColor(20, 160, 40));
        const QRect pictureRect = NyConversationList::splashPictureRect(full.rect(), QSize(400, 300));
        const QColor centre = full.pixelColor(pictureRect.center());
        QVERIFY2(centre.green() > 140 && centre.red() < 60, qPrintable(centre.name()));
        // The band is dark; the veil is darker at the bottom than at the top.
        const QRect band = NyConversationList::splashBandRect(full.rect(), pictureRect);
        QVERIFY(qAlpha(full.pixel(2, band.top() + 2)) > 150);
        QVERIFY(qAlpha(full.pixel(2, 2)) < qAlpha(full.pixel(2, full.height() - 3)));
        // Some white of the nick in the band.
        bool white = false;
        for (int x = 0; x < full.width() && !white; ++x)
            white = full.pixelColor(x, band.center().y()).lightness() > 200;
        QVERIFY(white);
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("conversation_splash")));
    }

    // The panel lies over the messages in the host and goes on request; it
    // cannot be asked for while the page is not shown.
    void informationPanel()
    {
        page()->showInfo();
        QPointer<NyConvInfo_widget> panel(page()->getInfo());
        QVERIFY(panel);
        QCOMPARE(host->frontWidget.data(), static_cast<QWidget*>(panel.data()));
        QCOMPARE(panel->parentWidget(), host.get());
        QVERIFY(panel->isVisible());
        page()->showInfo();
        QCOMPARE(page()->getInfo(), panel.data());

        // Its own close button.
        Q_EMIT panel->closeInfo();
        QVERIFY(!page()->getInfo());
        QVERIFY(!host->frontWidget);
        NyTest::flushDeletes();
        QVERIFY(!panel);

        host->clearList();
        page()->showInfo();
        QVERIFY(!page()->getInfo());
        page()->closeInfo();
    }

    // Taken off the host with its panel open, the page removes and deletes it.
    void panelGoesWithThePage()
    {
        page()->showInfo();
        QPointer<NyConvInfo_widget> panel(page()->getInfo());
        QVERIFY(panel);
        host->clearList();
        QVERIFY(!host->frontWidget);
        QVERIFY(!page()->getInfo());
        NyTest::flushDeletes();
        QVERIFY(!panel);
    }

    // The conversation going while its page is shown leaves an empty host.
    void conversationGoesWhileShown()
    {
        tick(8);
        conversation->setInputText(QStringLiteral("y"));
        tick(4);
        page()->showInfo();
        QPointer<NyConvInfo_widget> panel(page()->getInfo());
        QPointer<NyConversationFrame_widget> frame(page()->getFrame());
        QVERIFY(frame);
        conversation.reset();
        QVERIFY(!host->currentPage);
        QVERIFY(!host->frontWidget);
        NyTest::flushDeletes();
        QVERIFY(!panel && !frame);
        QCOMPARE(host->bodyLine->boxLayout()->count(), 1);
    }
};

NY_TEST_MAIN(tst_NyConversationList)
#include "tst_NyConversationList.moc"
