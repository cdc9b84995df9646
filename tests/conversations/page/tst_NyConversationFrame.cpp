/*
 * Tests the conversation frame's picture column and the info panel over one conversation with a
 * listed contact, which init builds fresh for every test and cleanup tears down. Pictures are
 * drawn to disk at chosen sizes, so fitted sizes, frame and shadow can be compared exactly. Other
 * tests check which menus the two pictures open and where they sit, that picture changes on the
 * contact or the identity reach a frame that is already built, and the painted background colour.
 */
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/menus/NyUser_menuList.h"
#include "conversations/page/NyConvInfo_widget.h"
#include "conversations/page/NyConversationFrame_widget.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhoto_menuList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

using namespace NyContactListTest;

namespace {

// Writes a solid-colour PNG of the given size and returns its relative path; a second call with
// the same size overwrites the same file, so rows of equal size share one picture.
QString drawnPicture(const QSize& size)
{
    // The directory must exist before saving, or QImage::save fails and the path points at
    // nothing.
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    const QString path = QStringLiteral("nyData/nyTest/%1x%2.png").arg(size.width()).arg(size.height());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(30, 90, 200));
    image.save(path, "PNG");
    return path;
}

}

// The picture column beside the messages and the panel's picture: how a
// picture is fitted, which menus the pictures open, and that both follow
// their users' picture changes.
class tst_NyConversationFrame : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    // Built on the identity, so it must be destroyed before it, as cleanupTestCase does.
    std::unique_ptr<RecordingAccount> account;
    std::unique_ptr<NyConversation> conversation;

private Q_SLOTS:
    // The contact controller is created before any user or account exists and is killed only after
    // both are gone.
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
        account = std::make_unique<RecordingAccount>(identity.get());
    }

    // Every test starts from one online contact named Bob and a fresh conversation with
    // bob@localhost.
    void init()
    {
        listedContact(account.get(), QStringLiteral("Bob"), Online);
        conversation = std::make_unique<NyConversation>(account.get(), QStringLiteral("bob@localhost"));
    }

    // The conversation is dropped before the account closes its conversations and deletes its
    // active contacts; flushing deferred deletes lets the next init add Bob to an empty list.
    void cleanup()
    {
        conversation.reset();
        account->CloseAllConversation();
        for (NyContactUser* contact : account->getActiveContacts())
            account->DeleteContactUser(*contact);
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        account.reset();
        identity.reset();
        NyContactController::kill();
    }

    void pictureFit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("column");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<int>("shadow");
        QTest::newRow("200x100") << QSize(200, 100) << QSize(96, 48) << QSize(192, 96) << 16;
        QTest::newRow("100x200") << QSize(100, 200) << QSize(48, 96) << QSize(96, 192) << 32;
        // A square picture just over the column bound is expected as 96x95, not 96x96; the panel
        // bound holds it, so it stays 97x97.
        QTest::newRow("97x97") << QSize(97, 97) << QSize(96, 95) << QSize(97, 97) << 16;
        QTest::newRow("96x96 stays") << QSize(96, 96) << QSize(96, 96) << QSize(96, 96) << 16;
        QTest::newRow("32x20 stays") << QSize(32, 20) << QSize(32, 20) << QSize(32, 20) << 3;
        QTest::newRow("400x300") << QSize(400, 300) << QSize(96, 72) << QSize(192, 144) << 24;
        QTest::newRow("193x193") << QSize(193, 193) << QSize(96, 94) << QSize(192, 191) << 31;
        // 80 rows taken to the column's width of 96 give 76.8, kept as 76; the panel holds 100x80
        // unscaled, and its shadow is 80 / 6 = 13.
        QTest::newRow("100x80, shadow 13") << QSize(100, 80) << QSize(96, 76) << QSize(100, 80) << 13;
    }

    // The column fits within 96, the panel within 192, in whole numbers;
    // the panel's picture gets a frame and a shadow of a sixth of its height.
    void pictureFit()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, column);
        QFETCH(QSize, panel);
        QFETCH(int, shadow);
        // The static fit is checked on its own first, so a failure here is told apart from a
        // widget that fits wrongly.
        QCOMPARE(NyConversationFrame_widget::fittedSize(picture, 96), column);
        QCOMPARE(NyConversationFrame_widget::fittedSize(picture, 192), panel);

        const QString path = drawnPicture(picture);
        // Set before the frame is built, so the partner's picture is fitted at construction.
        conversation->getContact()->setPicture(path);
        NyConversationFrame_widget frame(conversation.get());
        QCOMPARE(frame.getUserPicture()->size(), column);
        // The own picture is fitted explicitly with the same file, so both pictures of the column
        // follow the same bound.
        frame.fitPicture(path, frame.getMyPicture());
        QCOMPARE(frame.getMyPicture()->size(), column);

        NyConvInfo_widget info(conversation.get());
        NyPictureWidget* shown = info.getPicture();
        QCOMPARE(shown->shadowHeight, shadow);
        QCOMPARE(shown->frameWidth, 2);
        // The frame adds 2 to each side and the shadow adds to the height: for 200x100 the panel
        // picture is 192x96, shown as 194x114.
        QCOMPARE(shown->size(), QSize(panel.width() + 2, panel.height() + shadow + 2));
    }

    // A picture that does not load gets no size of its own; the widget
    // shows the offline picture instead.
    void unreadablePicture()
    {
        NyConversationFrame_widget frame(conversation.get());
        // An unreadable file keeps its path on the widget, so it is not swapped for another
        // picture.
        frame.fitPicture(NyModelFixture::brokenPicture(), frame.getUserPicture());
        QCOMPARE(frame.getUserPicture()->path, NyModelFixture::brokenPicture());
        frame.fitPicture(QStringLiteral("nyData/nyTest/missing.png"), frame.getUserPicture());
        // A missing file still leaves a picture with a width, so the column never collapses.
        QVERIFY(frame.getUserPicture()->width() > 0);
        // A zero size fits to zero rather than to the bound.
        QCOMPARE(NyConversationFrame_widget::fittedSize(QSize(0, 0), 96), QSize(0, 0));
    }

    // The partner's picture at the top opens the partner's menu without
    // "Delete user"; the own picture at the bottom opens the picture menu,
    // above it.
    void menusAndPlaces()
    {
        NyConversationFrame_widget frame(conversation.get());
        // Shown at a fixed 100x400, so the layout has run and the places of both pictures can be
        // checked against its top and bottom.
        frame.resize(100, 400);
        frame.show();
        QVERIFY(frame.getUserPicture()->clickable);
        QVERIFY(frame.getMyPicture()->clickable);
        // Each picture is tied to the exact menu object the frame holds, not to a copy.
        QCOMPARE(frame.getUserPicture()->contextualPage.data(), static_cast<NyPageList*>(frame.getUserMenu()));
        QCOMPARE(frame.getMyPicture()->contextualPage.data(), static_cast<NyPageList*>(frame.getPhotoMenu()));
        QCOMPARE(frame.getUserPicture()->placement, 1);
        QCOMPARE(frame.getMyPicture()->placement, 3);
        auto* userMenu = qobject_cast<NyUser_menuList*>(frame.getUserMenu());
        QVERIFY(userMenu);
        QCOMPARE(userMenu->getContact(), conversation->getContact());
        QCOMPARE(frame.getPhotoMenu()->identity, identity.get());
        QVERIFY(frame.getUserPicture()->y() < 5);
        QVERIFY(frame.getMyPicture()->geometry().bottom() > 390);

        NyContextualView view(nullptr);
        QStringList texts;
        // Collects the texts of the standard items as the view fills itself with the partner's
        // menu, so the check covers what is actually shown.
        connect(frame.getUserMenu(), &NyPageList::addWidget, &view, [&](QWidget& widget, int, Qt::Alignment) {
            if (auto* item = qobject_cast<NyStandardItemWidget*>(&widget))
                texts.append(item->text->getText());
        });
        view.setPage(frame.getUserMenu());
        QVERIFY(texts.contains(QStringLiteral("Send message")));
        QVERIFY(!texts.contains(QStringLiteral("Delete user")));
        // The page is taken out of the view, and deferred deletes are flushed before the frame
        // goes out of scope.
        view.deletePage(nullptr);
        NyTest::flushDeletes();
    }

    // A new picture of the partner or of the identity is fitted and fades in.
    void picturesFollowTheirUsers()
    {
        NyConversationFrame_widget frame(conversation.get());
        // Forced to fully opaque, so a drop below 1 afterwards can only come from the fade a new
        // picture starts.
        frame.getUserPicture()->opacity = 1.0f;
        frame.getMyPicture()->opacity = 1.0f;
        const QString wide = drawnPicture(QSize(200, 100));
        // Set on a frame already built: the frame must pick up the change itself, path and fitted
        // size together.
        conversation->getContact()->setPicture(wide);
        QCOMPARE(frame.getUserPicture()->path, wide);
        QCOMPARE(frame.getUserPicture()->size(), QSize(96, 48));
        QVERIFY(frame.getUserPicture()->opacity < 1.0f);

        const QString tall = drawnPicture(QSize(100, 200));
        // The identity's picture drives the own picture at the bottom, as the contact's drives the
        // top.
        identity->setPicture(tall);
        QCOMPARE(frame.getMyPicture()->path, tall);
        QCOMPARE(frame.getMyPicture()->size(), QSize(48, 96));
        QVERIFY(frame.getMyPicture()->opacity < 1.0f);
    }

    // The column is painted in the style's background colour.
    void background()
    {
        NyConversationFrame_widget frame(conversation.get());
        frame.resize(100, 300);
        const QImage image = frame.grab().toImage();
        // The centre of a 100x300 frame lies away from both pictures, so it shows the bare
        // background.
        QCOMPARE(image.pixelColor(50, 150), NyStyle::instance()->getBackgroundColor());
    }
};

NY_TEST_MAIN(tst_NyConversationFrame)
#include "tst_NyConversationFrame.moc"
