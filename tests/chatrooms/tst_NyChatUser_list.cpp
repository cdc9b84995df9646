#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatInvite_menuList.h"
#include "chatrooms/NyChatUser_list.h"
#include "chatrooms/NyChatView_menuList.h"
#include "chatrooms/NyInviteUser_widget.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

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

// The pop-up that a footer button opened, while it is open.
NyContextualView* popupOf(NyButtonWidget* button)
{
    return button ? button->popupView.data() : nullptr;
}

// The distinct picture sides of the rows, as "w x h".
QSet<QString> pictureSizes(const NyContactView_widget& view)
{
    QSet<QString> sizes;
    for (NyContactItem* row : view.contactItems())
        sizes.insert(QStringLiteral("%1x%2").arg(row->pictureSize().width()).arg(row->pictureSize().height()));
    return sizes;
}

QSet<QString> squares(int s)
{
    return { QStringLiteral("%1x%1").arg(s) };
}

QSet<int> displayModes(const NyContactView_widget& view)
{
    QSet<int> modes;
    for (NyContactItem* row : view.contactItems())
        modes.insert(row->displayMode());
    return modes;
}

// The rightmost column of the image area that is not the background.
// (The rows' pictures lie right of the area the tests look at.)
int rightmostInk(const QImage& image, const QRect& area, const QColor& background)
{
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                    + qAbs(c.blue() - background.blue())
                > 90)
                return x;
        }
    return -1;
}

}

// The participants page of a room: the member count in its header, the
// member rows in the size the identity keeps, the View menu and the button
// of the invitation picker.
class tst_NyChatUser_list : public QObject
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
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
    }

    void init()
    {
        identity->chatContactDetail = 2;
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 1);
        room = NyChatController::instance()->addChat(account.get(), roomName);
        host = std::make_unique<NyListWidget>();
        host->resize(220, 400);
        host->show();
    }

    void cleanup()
    {
        host.reset();
        NyChatController::instance()->deleteChat(account.get(), roomName);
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

    // The header counts the rows shown; the page title itself stays.
    void headerCountsTheMembers()
    {
        NyChatUser_list page(room);
        host->setPage(&page);
        QCOMPARE(page.headerText(), QStringLiteral("Participants"));
        room->AddUser(QStringLiteral("ann"), QString());
        QTRY_COMPARE(page.headerText(), QStringLiteral("1 participant"));
        room->AddUser(QStringLiteral("bob"), QString());
        QTRY_COMPARE(page.headerText(), QStringLiteral("2 participants"));
        room->removeUser(QStringLiteral("ann"));
        QCOMPARE(page.headerText(), QStringLiteral("1 participant"));
        room->removeUser(QStringLiteral("bob"));
        QCOMPARE(page.headerText(), QStringLiteral("0 participants"));
        QCOMPARE(page.title, QStringLiteral("Participants"));
    }

    // Members queued at the showing appear one by one, the count rising
    // with each row; a member who came or went while the page was not
    // shown is there, or not, at the next showing.
    void showingRebuildsFromTheRoom()
    {
        for (const char* nick : { "ann", "bob", "cy", "dee" })
            room->AddUser(QString::fromLatin1(nick), QString());
        NyChatUser_list page(room);
        host->setPage(&page);
        QVERIFY(page.getView());
        QVERIFY(page.getView()->model.count() < 4);
        QStringList seen { page.headerText() };
        QTRY_VERIFY((seen.append(page.headerText()), page.getView()->model.count() == 4));
        QCOMPARE(page.headerText(), QStringLiteral("4 participants"));
        QVERIFY(seen.contains(QStringLiteral("1 participant")));

        NyTitleFooter_pageList away;
        host->setPage(&away);
        QVERIFY(!page.getView());
        room->removeUser(QStringLiteral("bob"));
        room->AddUser(QStringLiteral("eve"), QString());
        host->setPage(&page);
        QTRY_COMPARE(page.getView()->model.count(), 4);
        QStringList nicks;
        for (NyContactItem* row : page.getView()->contactItems())
            nicks.append(row->getContact()->getNick());
        nicks.sort();
        QCOMPARE(nicks, (QStringList { "ann", "cy", "dee", "eve" }));
        host->setPage(&away);
    }

    void storedSizeGivesTheRows_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("selected");
        QTest::newRow("tiny") << 0 << 16 << 80 << "Tiny contacts";
        QTest::newRow("medium") << 1 << 32 << 100 << "Medium contacts";
        QTest::newRow("large") << 2 << 48 << 150 << "Large contacts";
        QTest::newRow("stored 7") << 7 << 16 << 80 << QString();
    }

    // The identity's setting at the showing: the rows' pictures and
    // layout, the host's minimum width and the View menu's selected row.
    void storedSizeGivesTheRows()
    {
        QFETCH(int, stored);
        QFETCH(int, side);
        QFETCH(int, width);
        QFETCH(QString, selected);
        identity->chatContactDetail = stored;
        room->AddUser(QStringLiteral("ann"), QString());
        room->AddUser(QStringLiteral("bob"), QString());
        NyChatUser_list page(room);
        host->setPage(&page);
        QTRY_COMPARE(page.getView()->model.count(), 2);
        QCOMPARE(pictureSizes(*page.getView()), squares(side));
        QCOMPARE(displayModes(*page.getView()), QSet<int> { stored });
        QCOMPARE(host->minimumWidth(), width);

        click(*page.getViewButton());
        NyContextualView* popup = popupOf(page.getViewButton());
        QVERIFY(popup);
        NyChatView_menuList* menu = page.getViewMenu();
        QVERIFY(menu->getTinyItem());
        QStringList selectedRows;
        for (NyStandardItemWidget* row : { menu->getTinyItem(), menu->getMediumItem(), menu->getLargeItem() }) {
            if (row->isSelected())
                selectedRows.append(row->text->getText());
        }
        QCOMPARE(selectedRows, selected.isEmpty() ? QStringList() : QStringList { selected });
        popup->hideView();
    }

    // "Large contacts" from tiny rows: every row and every later row, the
    // host and the identity follow; choosing it again changes nothing.
    void largeContactsFromTheViewMenu()
    {
        identity->chatContactDetail = 0;
        room->AddUser(QStringLiteral("ann"), QString());
        room->AddUser(QStringLiteral("bob"), QString());
        NyChatUser_list page(room);
        host->setPage(&page);
        QTRY_COMPARE(page.getView()->model.count(), 2);
        QCOMPARE(host->minimumWidth(), 80);

        for (int round = 0; round < 2; ++round) {
            click(*page.getViewButton());
            QVERIFY(popupOf(page.getViewButton()));
            QPointer<NyStandardItemWidget> large = page.getViewMenu()->getLargeItem();
            QVERIFY(large);
            click(*large);
            QTRY_VERIFY(!popupOf(page.getViewButton()) || !popupOf(page.getViewButton())->isVisible());
            QCOMPARE(pictureSizes(*page.getView()), squares(48));
            QCOMPARE(displayModes(*page.getView()), QSet<int> { 2 });
            QCOMPARE(host->minimumWidth(), 150);
            QCOMPARE(identity->chatContactDetail, 2);
            QCOMPARE(page.getSizeMode(), 2);
            NyTest::flushDeletes();
        }
        room->AddUser(QStringLiteral("cy"), QString());
        QTRY_COMPARE(page.getView()->model.count(), 3);
        QCOMPARE(pictureSizes(*page.getView()), squares(48));
    }

    // The footer's add button opens the picker of this room in a pop-up.
    void addButtonOpensTheInvitationPicker()
    {
        NyChatUser_list page(room);
        host->setPage(&page);
        NyButtonWidget* add = page.getInviteButton();
        QVERIFY(add);
        QVERIFY(!add->textWidget);
        QCOMPARE(add->pictureWidget->path, QStringLiteral("nyData/nyIcon/iconAdd.png"));
        QCOMPARE(page.getViewButton()->textWidget->getText(), QStringLiteral("View"));
        click(*add);
        NyContextualView* popup = popupOf(add);
        QVERIFY(popup);
        QCOMPARE(popup->title, QStringLiteral("Invite users in lobby@conf.example"));
        QVERIFY(page.getInviteMenu()->getPicker());
        QVERIFY(popup->isAncestorOf(page.getInviteMenu()->getPicker()));
        // Leaving the page takes its menus and their pop-up away.
        NyTitleFooter_pageList away;
        host->setPage(&away);
        QVERIFY(!page.getInviteMenu());
        QPointer<NyContextualView> shownPopup = popup;
        // The footer goes, then its button, which takes its pop-up along.
        NyTest::flushDeletes();
        NyTest::flushDeletes();
        QVERIFY(!shownPopup);
    }

    // A nick is the member's own text: markup in it is drawn as letters.
    void nickIsDrawnAsText()
    {
        identity->chatContactDetail = 0;
        room->AddUser(QStringLiteral("plain"), QStringLiteral("WWW"));
        room->AddUser(QStringLiteral("marked"), QStringLiteral("<b>WWW</b>"));
        NyChatUser_list page(room);
        host->setPage(&page);
        QTRY_COMPARE(page.getView()->model.count(), 2);
        NyContactView_widget* view = page.getView();
        QTest::qWait(50);
        const QImage image = view->grab().toImage();
        image.save(NyTest::outputFolder() + QStringLiteral("/participants-nicks.png"));
        QMap<QString, int> ink;
        for (int i = 0; i < view->contactItems().size(); ++i) {
            NyContactItem* row = view->contactItems().at(i);
            const QRect rect = view->visualRect(view->model.index(i, 0)).adjusted(0, 2, -40, -2);
            ink.insert(row->getContact()->getNick(), rightmostInk(image, rect, image.pixelColor(rect.right(), rect.top())));
        }
        QVERIFY(ink.value(QStringLiteral("WWW")) > 0);
        // Seven more letters drawn, not a bolder "WWW".
        QVERIFY2(ink.value(QStringLiteral("<b>WWW</b>")) > ink.value(QStringLiteral("WWW")) + 20,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.value(QStringLiteral("<b>WWW</b>"))).arg(ink.value(QStringLiteral("WWW")))));
    }
};

NY_TEST_MAIN(tst_NyChatUser_list)
#include "tst_NyChatUser_list.moc"
