#include "NyBidiTestSupport.h"
#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatRoom_delegate.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatWidget.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_controller.h"
#include "shell/rooms/NyChatRoom_data.h"
#include "widgets/hosts/NyExpandWidget.h"

#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString server = QStringLiteral("conference.a.example");
const int width = 320;

// The row painted by the delegate on white, as the list would paint it.
QImage paintRow(NyChatRoom_list& list, int row, QStyle::State state = QStyle::State_Enabled)
{
    NyChatRoom_model* model = list.getModel();
    const int height = NyChatRoom_model::rowHeight(model->viewMode());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, height);
    option.state = state;
    list.getView()->itemDelegate()->paint(&painter, option, model->index(row));
    return image;
}

bool sameRegion(const QImage& a, const QImage& b, const QRect& region)
{
    return a.copy(region) == b.copy(region);
}

}

// The room list page of one server: its view, the painted rows at the three
// sizes and the mouse on them.
class tst_NyChatRoom_list : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyGlobalUser> profile;
    std::unique_ptr<NyRoomBrowserTest::RecordingManager> manager;
    std::unique_ptr<NyRoomBrowserTest::Account> account;
    std::unique_ptr<NyExpandWidget> section;
    std::unique_ptr<NyChatRoom_list> list;

    NyChatRoom_model& model() { return *list->getModel(); }

    QPoint rowCentre(int row)
    {
        return list->getView()->visualRect(model().index(row)).center();
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
        profile = std::make_unique<NyGlobalUser>();
        manager = std::make_unique<NyRoomBrowserTest::RecordingManager>();
        account = std::make_unique<NyRoomBrowserTest::Account>(manager.get(), profile->mainMasterUser,
                                                               QStringLiteral("bob@localhost"));
    }

    void cleanupTestCase()
    {
        account.reset();
        manager.reset();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        profile.reset();
        NyContactController::kill();
        NyTest::flushDeletes();
    }

    void init()
    {
        profile->chatViewMode = 1;
        section = std::make_unique<NyExpandWidget>(server, QString());
        list = std::make_unique<NyChatRoom_list>(account.get(), server);
        section->setPage(*list);
        section->resize(width, 400);
        section->show();
        account->joined.clear();
    }

    void cleanup()
    {
        list.reset();
        section.reset();
        account->CloseAllChat();
        NyTest::flushDeletes();
    }

    // The view sits in its host without frame or scroll bars, exactly as
    // tall as its rows.
    void theViewIsAsTallAsItsRows()
    {
        QListView* view = list->getView();
        QVERIFY(view);
        QCOMPARE(view->parentWidget()->parentWidget(), section.get());
        QCOMPARE(view->height(), 0);
        QCOMPARE(view->frameStyle(), 0);
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(view->viewport()->testAttribute(Qt::WA_Hover));
        profile->chatViewMode = 2;
        for (const char* name : { "a", "b", "c" })
            model().addRoom(QString::fromLatin1(name), QString(), 1);
        QCOMPARE(view->height(), 156);
        QCOMPARE(view->sizeHintForRow(0), 52);
        profile->chatViewMode = 0;
        model().refresh();
        QCOMPARE(view->height(), 60);
        QCOMPARE(view->sizeHintForRow(2), 20);
    }

    // Leaving the page takes the rooms out of the registry with it.
    void deletingThePageReleasesTheRooms()
    {
        model().addRoom(QStringLiteral("a"), QString(), 1);
        model().addRoom(QStringLiteral("b"), QString(), 2);
        QCOMPARE(NyChatList_controller::instance()->getEntries().size(), 2);
        list.reset();
        QVERIFY(NyChatList_controller::instance()->getEntries().isEmpty());
        QCOMPARE(section->content->count(), 0);
    }

    // Rows 0 and 2 are tinted, row 1 is not; the hovered row gets the
    // gloss bar and its edges instead.
    void rowBackgrounds()
    {
        for (const char* name : { "first", "second", "third" })
            model().addRoom(QString::fromLatin1(name), QStringLiteral("about"), 1);
        const QPoint clear(width - 2, 18);
        QColor tint = NyStyle::instance()->borderColor;
        tint.setAlpha(50);
        QImage tintedWhite(1, 1, QImage::Format_ARGB32);
        tintedWhite.fill(Qt::white);
        QPainter(&tintedWhite).fillRect(0, 0, 1, 1, tint);

        QCOMPARE(paintRow(*list, 0).pixel(clear), tintedWhite.pixel(0, 0));
        QCOMPARE(paintRow(*list, 1).pixel(clear), QColor(Qt::white).rgb());
        QCOMPARE(paintRow(*list, 2).pixel(clear), tintedWhite.pixel(0, 0));

        const QImage hovered = paintRow(*list, 1, QStyle::State_Enabled | QStyle::State_MouseOver);
        QVERIFY(hovered.pixel(clear) != QColor(Qt::white).rgb());
        QVERIFY(hovered.pixel(clear) != tintedWhite.pixel(0, 0));
        // The top edge is drawn over the bar.
        QVERIFY(hovered.pixel(width / 2, 0) != hovered.pixel(width / 2, 18));
        // The name is drawn in the theme's colour for a hovered row over the
        // bar (white on the dark bars of "Gray deviant"), in the text colour
        // elsewhere.
        const auto darkPixels = [](const QImage& row) {
            const QImage name = row.copy(38, 2, 120, 16);
            int dark = 0;
            for (int y = 0; y < name.height(); ++y)
                for (int x = 0; x < name.width(); ++x)
                    if (qGray(name.pixel(x, y)) < 60)
                        ++dark;
            return dark;
        };
        QVERIFY(darkPixels(paintRow(*list, 1)) > 10);
        const QString theme = NyStyle::instance()->currentTheme->name;
        NyStyle::instance()->applyTheme(QStringLiteral("Gray deviant"), false);
        QCOMPARE(darkPixels(paintRow(*list, 1, QStyle::State_Enabled | QStyle::State_MouseOver)), 0);
        NyStyle::instance()->applyTheme(theme, false);
    }

    // The joined icon takes the picture's place in small rows and stands
    // before the second line in medium and large rows.
    void joinedIcon_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("iconBox");
        QTest::addColumn<QRect>("pictureBox");
        QTest::newRow("small") << 0 << QRect(2, 2, 16, 16) << QRect();
        QTest::newRow("medium") << 1 << QRect(38, 18, 18, 16) << QRect(2, 2, 32, 32);
        QTest::newRow("large") << 2 << QRect(54, 18, 18, 16) << QRect(2, 2, 48, 48);
    }

    void joinedIcon()
    {
        QFETCH(int, mode);
        QFETCH(QRect, iconBox);
        QFETCH(QRect, pictureBox);
        profile->chatViewMode = mode;
        model().addRoom(QStringLiteral("lobby"), QStringLiteral("Lobby"), 3);
        const QImage plain = paintRow(*list, 0);
        account->OnConversationOpen(QStringLiteral("lobby@") + server, CONV_CHAT);
        QVERIFY(model().findRoom(QStringLiteral("lobby"))->isJoined());
        const QImage joined = paintRow(*list, 0);
        QVERIFY(!sameRegion(plain, joined, iconBox));
        if (!pictureBox.isNull())
            QVERIFY(sameRegion(plain, joined, pictureBox));
    }

    // A press marks the row pressed until the release; a double click joins
    // the room on the list's own server.
    void doubleClickJoins()
    {
        model().addRoom(QStringLiteral("lobby"), QStringLiteral("Lobby"), 3);
        model().addRoom(QStringLiteral("top"), QString(), 8);
        QWidget* viewport = list->getView()->viewport();
        NyChatRoom_data* lobby = model().findRoom(QStringLiteral("lobby"));
        QSignalSpy changed(&model(), &NyChatRoom_model::dataChanged);

        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QVERIFY(lobby->isPressed());
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QVERIFY(!lobby->isPressed());
        QVERIFY(changed.count() >= 2);
        QVERIFY(account->joined.isEmpty());

        // The double click comes after a press and a release on the row.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QCOMPARE(account->joined, QStringList({ QStringLiteral("lobby@") + server }));
        QCOMPARE(manager->joins.last(), QStringLiteral("lobby@") + server);
        QVERIFY(lobby->isPressed());
        // The view hands its delegate no release after a double click: the
        // row is released all the same.
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QVERIFY(!lobby->isPressed());
        // Joining an open room asks again; the account decides what it does.
        NyRoomBrowserTest::doubleClick(viewport, rowCentre(1));
        QCOMPARE(account->joined.size(), 2);
    }

    // A double click on a room already open brings its chat window forward
    // in the conversation window, whatever it showed.
    void doubleClickShowsAnOpenRoom()
    {
        model().addRoom(QStringLiteral("lobby"), QString(), 3);
        model().addRoom(QStringLiteral("top"), QString(), 8);
        NyConversationView conversations;
        account->OnConversationOpen(QStringLiteral("lobby@") + server, CONV_CHAT);
        account->OnConversationOpen(QStringLiteral("top@") + server, CONV_CHAT);
        const auto shownRoom = [&conversations]() -> NyChat* {
            auto* page = qobject_cast<NyChatWidget*>(conversations.shownWidget());
            return page ? page->getChat() : nullptr;
        };
        NyChat* lobby = NyChatController::instance()->findChat(account.get(), QStringLiteral("lobby@") + server);
        QVERIFY(lobby);
        QVERIFY(shownRoom() && shownRoom() != lobby);
        NyRoomBrowserTest::doubleClick(list->getView()->viewport(), rowCentre(1));
        QCOMPARE(account->joined, QStringList({ QStringLiteral("lobby@") + server }));
        QCOMPARE(shownRoom(), lobby);
    }

    // A room name that is not a plain room name is shown but not joined.
    void oddNamesAreNotJoined_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("at-sign") << "lobby@elsewhere.example";
        QTest::newRow("slash") << "lobby/nick";
        QTest::newRow("blank") << "two words";
    }

    void oddNamesAreNotJoined()
    {
        QFETCH(QString, name);
        model().addRoom(name, QString(), 3);
        QCOMPARE(model().rowCount(), 1);
        NyRoomBrowserTest::doubleClick(list->getView()->viewport(), rowCentre(0));
        QVERIFY(account->joined.isEmpty());
        QVERIFY(!model().findRoom(name)->isPressed());
    }

    // A server names its rooms as it likes: a name carrying a right-to-left
    // override still has its count drawn after it, where the row's own
    // words put it, not turned round in front of it.
    void aNameCannotTurnTheCountAround_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("textLeft");
        QTest::newRow("small") << 0 << 22;
        QTest::newRow("medium") << 1 << 38;
    }

    void aNameCannotTurnTheCountAround()
    {
        QFETCH(int, mode);
        QFETCH(int, textLeft);
        profile->chatViewMode = mode;
        const auto row = [this](uint count) {
            model().clear();
            model().addRoom(QChar(0x202E) + QStringLiteral("Lobby"), QString(), count);
            return paintRow(*list, 0);
        };
        const QImage shown = row(12);
        // The first line's text, from its first dark column to its last.
        int inkLeft = -1, inkRight = -1;
        for (int x = textLeft; x < shown.width(); ++x)
            for (int y = 2; y < 17; ++y)
                if (qGray(shown.pixel(x, y)) < 100) {
                    if (inkLeft < 0)
                        inkLeft = x;
                    inkRight = x;
                    break;
                }
        // Where the count is drawn: where another count changes the row.
        const QPair<int, int> count = NyBidiTest::changedColumns(shown, row(98));
        QVERIFY(inkLeft >= 0 && count.first >= 0);
        QVERIFY2(count.first > (inkLeft + inkRight) / 2 && count.second >= inkRight - 1,
                 qPrintable(QStringLiteral("text %1-%2, count %3-%4")
                                .arg(inkLeft).arg(inkRight).arg(count.first).arg(count.second)));
    }

    // A server's texts of hostile size are painted in bounded time.
    void hostileTexts()
    {
        const QString huge = QString(1 << 20, u'w');
        model().addRoom(huge.left(1 << 16), huge, 5);
        for (int mode : { 0, 1, 2 }) {
            profile->chatViewMode = mode;
            model().refresh();
            QElapsedTimer clock;
            clock.start();
            paintRow(*list, 0);
            QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        }
    }
};

NY_TEST_MAIN(tst_NyChatRoom_list)
#include "tst_NyChatRoom_list.moc"
