/*
 * Tests the information panel built for a chat room. The model fixture, the contact controller and
 * one identity are set up once and shared by every test. init gives each test a fresh recording
 * manager, a room account over it and a room added through the chat controller. Each test then
 * builds its own NyChatInfo_widget on that room and checks its picture sizing, its name and
 * participant lines, the saved-room button against the account's saved list, the close signal and
 * the backdrop. The helpers click widgets, show a menu in a pop-up and replace the room picture on
 * disk without touching the built icons.
 */
#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "chatrooms/NyChatInfo_widget.h"
#include "look/NyDisableWidget.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;
using NyChatTest::savedNames;

namespace {

// Mixed case on purpose: the saved-list rows compare it with an all-capitals spelling.
const QString roomName = QStringLiteral("Lobby@conf.example");
const QString addIcon = QStringLiteral("nyData/nyIcon/iconAdd.png");
const QString removeIcon = QStringLiteral("nyData/nyIcon/iconRemove.png");

// Owns the pop-up of a menu while it is shown, as the panel's picture does.
class Opener : public QObject
{
    Q_OBJECT
public:
    void open(NyPageList& menu, QWidget& anchor)
    {
        // The view is a child of the Opener, so it goes away with the Opener at the latest. The
        // QPointer turns null if the view is deleted earlier.
        view = new NyContextualView(this);
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
    }
    QPointer<NyContextualView> view;

public Q_SLOTS:
    // deleteLater defers destruction to the event loop, so the view outlives the call that reports
    // it hidden.
    void onViewHidden(NyContextualView& hidden) { hidden.deleteLater(); }
};

void click(QWidget& widget)
{
    // A press and a release at the same point inside the widget, the pair a click handler needs.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// The test's icon folder is a link to the built pictures: it becomes a
// folder of its own, with links to each of them, so that one picture can be
// replaced without touching the build.
void ownIconFolder()
{
    const QString folder = QStringLiteral("nyData/nyIcon");
    const QFileInfo info(folder);
    // A real folder is left as it is, so calling this again after the first conversion does
    // nothing.
    if (!info.isSymLink())
        return;
    const QString target = info.symLinkTarget();
    // Removing the link itself, not its target; mkpath then makes a real folder in its place.
    QFile::remove(folder);
    QDir().mkpath(folder);
    // Only files are linked back, one link per built picture.
    for (const QFileInfo& entry : QDir(target).entryInfoList(QDir::Files))
        QFile::link(entry.absoluteFilePath(), folder + QLatin1Char('/') + entry.fileName());
}

void drawRoomPicture(const QSize& size)
{
    ownIconFolder();
    const QString path = QStringLiteral("nyData/nyIcon/iconChatBig.png");
    // The entry is a link into the build at first. Removing it makes save write a new file instead
    // of overwriting the built picture through the link.
    QFile::remove(path);
    QImage image(size, QImage::Format_ARGB32);
    // One flat colour, enough for the size checks.
    image.fill(QColor(70, 120, 200));
    QVERIFY(image.save(path, "PNG"));
}

}

// The information panel of an open room: its picture, its lines, the
// saved-room button and the close button.
class tst_NyChatInfo_widget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    // Returned by the chat controller's addChat; this test never deletes it.
    NyChat* room = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // The contact controller is created before the identity and torn down after it in
        // cleanupTestCase.
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
    }

    void init()
    {
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 1);
        room = NyChatController::instance()->addChat(account.get(), roomName);
    }

    void cleanup()
    {
        // Released in the reverse order of construction: the account was built with the manager's
        // pointer.
        account.reset();
        manager.reset();
        // Runs pending deferred deletions so widgets from one test are gone before the next
        // begins.
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        identity.reset();
        // The singletons are killed only after the shared identity is released.
        NyChatController::kill();
        NyContactController::kill();
    }

    void fittedSizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("small keeps its size") << QSize(100, 50) << QSize(100, 50);
        QTest::newRow("at the limit") << QSize(192, 192) << QSize(192, 192);
        // A scale of 192/384 = 0.5 turns 384 by 256 into 192 by 128. The tall row scales 256 by
        // 384 the same way to 128 by 192.
        QTest::newRow("wide") << QSize(384, 256) << QSize(192, 128);
        QTest::newRow("tall") << QSize(256, 384) << QSize(128, 192);
        QTest::newRow("square") << QSize(400, 400) << QSize(192, 192);
        // An invalid size, as from a picture that could not be read, gives an empty size.
        QTest::newRow("unreadable") << QSize(-1, -1) << QSize(0, 0);
    }

    void fittedSizes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QCOMPARE(NyChatInfo_widget::fittedPictureSize(picture), shown);
    }

    // The room picture is fitted into 192 pixels, framed, with a shadow of a
    // sixth of its height; a click on it opens the room's menu below it.
    void largePictureIsFitted()
    {
        // Drawn before the panel is built so the panel finds the new picture.
        drawRoomPicture(QSize(384, 256));
        NyChatInfo_widget panel(room);
        NyPictureWidget* picture = panel.getPicture();
        QCOMPARE(QSize(picture->item.width(), picture->item.height()), QSize(192, 128));
        // The width is 192 plus 2 for the frame. The height is 128, plus 128/6 = 21 by integer
        // division for the shadow, plus 2: 151.
        QCOMPARE(picture->size(), QSize(192 + 2, 128 + 128 / 6 + 2));
        // The picture's pop-up page is the panel's own action menu.
        QCOMPARE(picture->contextualPage.data(), static_cast<NyPageList*>(panel.getActionMenu()));
        QVERIFY(picture->clickable);
        QCOMPARE(picture->placement, 2);
    }

    void linesShowTheRoom()
    {
        NyChatInfo_widget panel(room);
        QCOMPARE(panel.getNameLine()->getText(), roomName);
        QCOMPARE(panel.getCountLine()->getText(), QStringLiteral("Participants: 0"));
        room->AddUser(QStringLiteral("bob"), QString());
        // A nick with markup counts as one member like any other, so two adds give 2.
        room->AddUser(QStringLiteral("<b>eve</b>"), QString());
        QCOMPARE(panel.getCountLine()->getText(), QStringLiteral("Participants: 2"));
        // The count line follows the room's changes live, without rebuilding the panel.
        room->removeUser(QStringLiteral("bob"));
        QCOMPARE(panel.getCountLine()->getText(), QStringLiteral("Participants: 1"));
    }

    void savedButtonFollowsTheSavedList_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("icon");
        QTest::newRow("not saved") << QString() << addIcon;
        QTest::newRow("saved") << roomName << removeIcon;
        // The saved name matches the room regardless of case, so an all-capitals entry still shows
        // the remove icon.
        QTest::newRow("saved in another case") << "LOBBY@conf.example" << removeIcon;
    }

    void savedButtonFollowsTheSavedList()
    {
        QFETCH(QString, saved);
        QFETCH(QString, icon);
        // An empty row value means nothing is saved before the panel is built.
        if (!saved.isEmpty())
            account->addChat(saved, true);
        NyChatInfo_widget panel(room);
        QCOMPARE(panel.getSavedButton()->pictureWidget->path, icon);
        // Only the icon tells the two states apart; the text stays "Chat".
        QCOMPARE(panel.getSavedButton()->textWidget->getText(), QStringLiteral("Chat"));
    }

    // One button adds and removes in turn, refreshed by the account's own
    // signals; a change made elsewhere shows at once.
    void savedButtonAddsAndRemoves()
    {
        NyChatInfo_widget panel(room);
        NyButtonWidget* button = panel.getSavedButton();
        // Three clicks alternate add, remove, add; the icon follows each one.
        click(*button);
        QCOMPARE(savedNames(*account), QStringList { roomName });
        QCOMPARE(button->pictureWidget->path, removeIcon);
        click(*button);
        QVERIFY(savedNames(*account).isEmpty());
        QCOMPARE(button->pictureWidget->path, addIcon);
        click(*button);
        QCOMPARE(savedNames(*account), QStringList { roomName });

        // The room's menu drops the entry while the panel is open.
        NyChatAction_menuList* menu = panel.getActionMenu();
        Opener opener;
        // The menu is shown in a pop-up anchored to the panel's picture, the way a click on the
        // picture would show it.
        opener.open(*menu, *panel.getPicture());
        QCOMPARE(menu->getSavedItem()->text->getText(), QStringLiteral("Remove from chat list"));
        // Removing through the menu updates the panel's button as well.
        click(*menu->getSavedItem());
        QVERIFY(savedNames(*account).isEmpty());
        QCOMPARE(button->pictureWidget->path, addIcon);
        QCOMPARE(button->textWidget->getText(), QStringLiteral("Chat"));

        // Any saved-room change of the account refreshes the panel.
        account->addChat(QStringLiteral("other@conf.example"), true);
        // The other room is saved, but this room is still not, so the icon stays at add.
        QCOMPARE(button->pictureWidget->path, addIcon);
    }

    void closeAsksToBeClosed()
    {
        NyChatInfo_widget panel(room);
        QSignalSpy closing(&panel, &NyChatInfo_widget::closeInfo);
        click(*panel.getCloseButton());
        QCOMPARE(closing.count(), 1);
        // Closing the panel only emits the request; the saved list is untouched.
        QVERIFY(savedNames(*account).isEmpty());
    }

    void backdropCoversThePanel()
    {
        NyChatInfo_widget panel(room);
        panel.resize(400, 250);
        panel.show();
        // QTRY_ because the backdrop reaches its geometry only after the show and resize events
        // have been processed.
        QTRY_COMPARE(panel.findChild<NyDisableWidget*>()->geometry(), QRect(0, 0, 400, 250));
    }
};

NY_TEST_MAIN(tst_NyChatInfo_widget)
#include "tst_NyChatInfo_widget.moc"
