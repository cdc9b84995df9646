#include "NyContactFlowSupport.h"
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/flow/NyUserInfo_widget.h"
#include "contacts/menus/NyUser_menuList.h"
#include "look/NyMessageDocument.h"
#include "look/NyDisableWidget.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <memory>

using namespace NyContactListTest;
using namespace NyContactFlowTest;

namespace {

NyContactUser* roomMember(NyServiceInterpreter* account, const QString& nick)
{
    auto* member = new NyContactUser(account, CONTACT_CHAT);
    member->setLogin(QStringLiteral("room@conference.localhost/") + nick);
    member->setNick(nick);
    return member;
}

// The buttons the panel shows, top to bottom.
QStringList shownButtons(NyUserInfo_widget& panel)
{
    QStringList texts;
    for (NyButtonWidget* button : { panel.getSendButton(), panel.getAddButton(), panel.getBlockButton() })
        if (!button->isHidden())
            texts.append(button->textWidget->getText());
    return texts;
}

bool showsSmallDot(NyPictureWidget* icon, Status status)
{
    const QPixmap* shown = icon->item.pixmap();
    return shown && shown->toImage() == NyStyle::instance()->getSmallStatusIcon(status).toImage();
}

// Waits about that long, letting timers fire.
void pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QTest::qWait(5);
}

}

class tst_NyUserInfo_widget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    void buttons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("chatIcon");
        QTest::newRow("accepted") << 0 << false << QStringList { "Send a message", "Block contact" } << false;
        QTest::newRow("accepted, blocked") << 0 << true << QStringList { "Send a message", "Unblock contact" } << false;
        QTest::newRow("not in the list") << 1 << false
                                         << QStringList { "Send a message", "Add contact", "Block contact" } << false;
        QTest::newRow("room member") << 2 << false << QStringList { "Send a message", "Block contact" } << true;
    }

    // What the panel offers follows the kind of contact, complete as soon
    // as the panel is made.
    void buttons()
    {
        QFETCH(int, kind);
        QFETCH(bool, blocked);
        QFETCH(QStringList, buttons);
        QFETCH(bool, chatIcon);
        RecordingAccount account;
        NyContactUser* contact = kind == 2 ? roomMember(&account, QStringLiteral("Kim"))
                                           : listedContact(&account, QStringLiteral("Kim"), Away);
        contact->setStatus(Away);
        contact->setInList(kind == 0);
        contact->setBlocked(blocked);
        contact->setStatusString(QStringLiteral("out for lunch"));
        NyUserInfo_widget panel(contact);
        QCOMPARE(shownButtons(panel), buttons);
        QCOMPARE(!panel.getChatIcon()->isHidden(), chatIcon);
        QCOMPARE(panel.getNickText()->getText(), QStringLiteral("Kim"));
        // A blocked contact's nick is a red that reads on the veil of the
        // panel as the page lays it out.
        panel.resize(420, 220);
        panel.show();
        if (blocked)
            QCOMPARE(panel.getNickText()->getColor().hue(), 0);
        else
            QCOMPARE(panel.getNickText()->getColor(), QColor(Qt::white));
        QCOMPARE(panel.getStatusText()->document()->toPlainText(), QStringLiteral("out for lunch"));
        QCOMPARE(panel.getLoginText()->document()->toPlainText(), contact->getLogin());
        QVERIFY(showsSmallDot(panel.getStatusIcon(), Away));
        QVERIFY(panel.getCloseButton()->isHidden());
        QVERIFY(!panel.isRefreshPending());
    }

    void fittedSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("tall") << QSize(300, 400) << QSize(144, 192);
        QTest::newRow("wide") << QSize(800, 600) << QSize(192, 144);
        QTest::newRow("square, whole percent") << QSize(500, 500) << QSize(192, 190);
        QTest::newRow("small") << QSize(100, 100) << QSize(100, 100);
        QTest::newRow("exactly the side") << QSize(192, 192) << QSize(192, 192);
    }

    // The picture is fitted into 192 x 192 in whole percent steps, framed,
    // with a shadow of a sixth of its height below.
    void fittedSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QCOMPARE(NyUserInfo_widget::fittedSize(picture), shown);

        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Pat"), Online);
        contact->setPicture(pictureOfSize(picture));
        NyUserInfo_widget panel(contact);
        const int shadow = shown.height() / 6;
        QCOMPARE(panel.getPicture()->size(), QSize(shown.width() + 2, shown.height() + shadow + 2));
        QCOMPARE(panel.getPicture()->shadowHeight, shadow);
        // Drawn inside that box with its sides in proportion.
        QCOMPARE(QSize(panel.getPicture()->item.width(), panel.getPicture()->item.height()),
                 picture.scaled(shown, Qt::KeepAspectRatio));
    }

    // A picture that is no picture shows the offline picture at its own
    // size, never a 2-pixel speck.
    void unreadablePicture()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Pat"), Online);
        NyUserInfo_widget panel(contact);
        const QSize offline = QImage(QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png")).size();
        QVERIFY(!offline.isEmpty());
        // A file that stopped being a picture after the contact took it.
        const QString path = pictureOfSize(QSize(40, 40), Qt::red);
        contact->setPicture(path);
        QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        contact->setNick(QStringLiteral("Patty"));
        QTRY_COMPARE(panel.getNickText()->getText(), QStringLiteral("Patty"));
        const QSize fitted = NyUserInfo_widget::fittedSize(offline);
        QCOMPARE(panel.getPicture()->size(), QSize(fitted.width() + 2, fitted.height() + fitted.height() / 6 + 2));
    }

    // Blocking turns the nick red and the button to "Unblock contact" about
    // 100 ms after the contact reports it, not before; a burst of changes
    // gives one late redraw.
    void blockedShowsAfterTheDelay()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        NyUserInfo_widget panel(contact);
        panel.resize(420, 220);
        panel.show();
        QElapsedTimer clock;
        clock.start();
        contact->setBlocked(true);
        QCOMPARE(panel.getNickText()->getColor(), QColor(Qt::white));
        pause(40);
        contact->setStatusString(QStringLiteral("busy"));
        QVERIFY(panel.isRefreshPending());
        QCOMPARE(panel.getBlockButton()->textWidget->getText(), QStringLiteral("Block contact"));
        QTRY_COMPARE(panel.getNickText()->getColor().hue(), 0);
        QVERIFY2(clock.elapsed() >= 40 + NyUserInfo_widget::updateDelay - 5, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(panel.getBlockButton()->textWidget->getText(), QStringLiteral("Unblock contact"));
        QVERIFY(panel.getBlockButton()->pictureWidget->path.endsWith(QLatin1String("iconUnblock.png")));
        QCOMPARE(panel.getStatusText()->document()->toPlainText(), QStringLiteral("busy"));
    }

    // Moving to another contact redraws after 200 ms without a fade; a
    // picture change of the same contact redraws after 100 ms with one.
    void redrawDelaysAndFade()
    {
        RecordingAccount account;
        NyContactUser* ann = listedContact(&account, QStringLiteral("Ann"), Online);
        NyContactUser* ben = listedContact(&account, QStringLiteral("Ben"), Online);
        ben->setPicture(pictureOfSize(QSize(60, 60), Qt::darkGreen));
        NyUserInfo_widget panel(ann);
        panel.setContactUser(ben);
        QCOMPARE(panel.getContact(), ben);
        pause(150);
        QCOMPARE(panel.getNickText()->getText(), QStringLiteral("Ann"));
        QTRY_COMPARE(panel.getNickText()->getText(), QStringLiteral("Ben"));
        QCOMPARE(panel.getPicture()->opacity, 1.0f);

        ben->setPicture(pictureOfSize(QSize(70, 70), Qt::darkBlue));
        QTRY_VERIFY(panel.getPicture()->path == ben->getPicture());
        QVERIFY(panel.getPicture()->opacity < 1.0f);

        // Ann's changes no longer reach the panel.
        ann->setNick(QStringLiteral("Anna"));
        QVERIFY(!panel.isRefreshPending());
    }

    // A refresh that comes after the contact left the registry reads
    // nothing; the panel keeps what it showed.
    void refreshAfterLeavingTheRegistry()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        NyUserInfo_widget panel(contact);
        contact->setNick(QStringLiteral("Kimberley"));
        QVERIFY(panel.isRefreshPending());
        contact->unregister();
        contact->setStatusString(QStringLiteral("gone"));
        pause(150);
        QCOMPARE(panel.getNickText()->getText(), QStringLiteral("Kim"));

        // Deleted meanwhile: the panel forgets it.
        contact->setNick(QStringLiteral("Kim again"));
        delete contact;
        pause(150);
        QVERIFY(!panel.getContact());
        QCOMPARE(panel.getNickText()->getText(), QStringLiteral("Kim"));
    }

    // The picture opens the contact's menu, without "Delete user"; a
    // refresh closes it.
    void pictureMenu()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        NyUserInfo_widget panel(contact);
        panel.show();
        NyPictureWidget* picture = panel.getPicture();
        QVERIFY(picture->clickable);
        QCOMPARE(picture->placement, 2);
        NyTest::enter(*picture);
        click(picture);
        QVERIFY(picture->view);
        QTRY_VERIFY(picture->view->isVisible());
        NyUser_menuList* menu = panel.getMenu();
        QCOMPARE(menu->getContact(), contact);
        QVERIFY(menu->getSendItem());
        QVERIFY(!menu->getDeleteItem());

        contact->setStatus(Away);
        QTRY_VERIFY(!picture->view || !picture->view->isVisible());
    }

    // The menu acts on the contact the panel shows now.
    void menuFollowsThePanel()
    {
        RecordingAccount account;
        NyContactUser* ann = listedContact(&account, QStringLiteral("Ann"), Online);
        NyContactUser* ben = listedContact(&account, QStringLiteral("Ben"), Online);
        NyUserInfo_widget panel(ann);
        NyUser_menuList* menu = panel.getMenu();
        panel.setContactUser(ben);
        QTRY_COMPARE(menu->getContact(), ben);
        QCOMPARE(panel.getMenu(), menu);
        menu->onBlockUser();
        QCOMPARE(account.calls, QStringList { "block ben@localhost" });
    }

    // "Send a message" opens the shown contact's conversation, marked for
    // selection.
    void sendMessage()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        NyUserInfo_widget panel(contact);
        click(panel.getSendButton());
        QCOMPARE(account.calls, QStringList { "open kim@localhost select" });
    }

    void blockCarriesTheChosenState_data()
    {
        QTest::addColumn<bool>("blockedWhenDrawn");
        QTest::addColumn<bool>("blockedAtClick");
        QTest::addColumn<bool>("sent");
        QTest::newRow("block") << false << false << true;
        QTest::newRow("unblock") << true << true << true;
        QTest::newRow("block, already blocked") << false << true << false;
        QTest::newRow("unblock, already unblocked") << true << false << false;
    }

    // The account turns the flag over: a click asks it only while the
    // contact is in the state the button offered to leave.
    void blockCarriesTheChosenState()
    {
        QFETCH(bool, blockedWhenDrawn);
        QFETCH(bool, blockedAtClick);
        QFETCH(bool, sent);
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        contact->setBlocked(blockedWhenDrawn);
        NyUserInfo_widget panel(contact);
        contact->setBlocked(blockedAtClick);
        click(panel.getBlockButton());
        QCOMPARE(account.calls, sent ? QStringList { "block kim@localhost" } : QStringList());
        // A double click is one request.
        click(panel.getBlockButton());
        QCOMPARE(account.calls.size(), sent ? 1 : 0);
    }

    // "Add contact" puts a contact on the list; once the contact is accepted
    // a further click never takes it off.
    void addNeverRemoves()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        contact->setInList(false);
        NyUserInfo_widget panel(contact);
        QVERIFY(!panel.getAddButton()->isHidden());
        click(panel.getAddButton());
        QCOMPARE(account.calls, QStringList { "add kim@localhost" });
        QVERIFY(contact->isInList());
        click(panel.getAddButton());
        QCOMPARE(account.calls, QStringList { "add kim@localhost" });
        QCOMPARE(NyContactController::instance()->indexOf(contact), 0);
        QTRY_VERIFY(panel.getAddButton()->isHidden());
    }

    // Status and login come from the network, and the model keeps them as
    // plain text: they show as they are, markup and all, as text that loads
    // nothing; the status dot is the program's own.
    void networkTextShowsAsText()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        const QString hostile =
            QStringLiteral("<img src=\"http://tracker.example/p.png\"><b>away</b><script>alert(1)</script>");
        contact->setStatusString(hostile);
        NyUserInfo_widget panel(contact);
        NyMessageDocument* status = panel.getStatusText()->document();
        QCOMPARE(status->toPlainText(), hostile);
        for (QTextBlock block = status->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QVERIFY(!it.fragment().charFormat().isImageFormat());
                QVERIFY(!it.fragment().charFormat().font().bold());
            }
        QVERIFY(showsSmallDot(panel.getStatusIcon(), Online));
    }

    // The veil lies beneath everything and covers the whole panel.
    void veilCoversThePanel()
    {
        RecordingAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Kim"), Online);
        NyUserInfo_widget panel(contact);
        panel.resize(420, 240);
        panel.show();
        QCOMPARE(panel.getVeil()->geometry(), QRect(0, 0, 420, 240));
        QCOMPARE(panel.children().indexOf(panel.getVeil()), 1);
        QVERIFY(!panel.getVeil()->isHidden());
    }
};

NY_TEST_MAIN(tst_NyUserInfo_widget)
#include "tst_NyUserInfo_widget.moc"
