#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyPaintedInk.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyThemeTables.h"

#include "conversations/NyConversationController.h"
#include "conversations/menus/NyConvAction_menuList.h"
#include "conversations/menus/NyConv_menuList.h"
#include "conversations/page/NyConvInfo_widget.h"
#include "look/NyMessageDocument.h"
#include "look/NyDisableWidget.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <memory>

using namespace NyContactListTest;

namespace {

const QString room = QStringLiteral("room@conference.localhost");

// The partner's state on its account, as the table names it.
enum PartnerState { NotInList, Accepted, RoomMember, Blocked };

// A red that stands out from the white texts of the panel: the veil under
// it is dark in every theme, so the red is a light one.
bool isBlockedRed(const QColor& colour)
{
    return colour.hue() == 0 && colour.red() == 255 && colour.green() < 200;
}

// A menu in its pop-up, with what it put on the page in order.
struct ShownMenu {
    NyMenuList& menu;
    NyContextualView view{ nullptr };
    QVector<QPointer<QWidget>> entries;

    explicit ShownMenu(NyMenuList& shown)
        : menu(shown)
    {
        QObject::connect(&menu, &NyPageList::addWidget, &view,
                         [this](QWidget& widget, int, Qt::Alignment) { entries.append(&widget); });
        view.setPage(&menu);
    }
    ~ShownMenu()
    {
        view.deletePage(nullptr);
        NyTest::flushDeletes();
    }
    QStringList texts() const
    {
        QStringList shown;
        for (QWidget* entry : entries) {
            if (auto* item = qobject_cast<NyStandardItemWidget*>(entry))
                shown.append(item->text->getText());
            else if (qobject_cast<NySeparatorWidget*>(entry))
                shown.append(QStringLiteral("--"));
        }
        return shown;
    }
    NyStandardItemWidget* item(const QString& text) const
    {
        for (QWidget* widget : entries)
            if (auto* entry = qobject_cast<NyStandardItemWidget*>(widget))
                if (entry->text->getText() == text)
                    return entry;
        return nullptr;
    }
};

}

// The conversation's information panel and its menus: what they offer for
// the partner's state, what their buttons and items ask of the account, and
// that neither a double click nor a stale label undoes anything.
class tst_NyConvInfo : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyGlobalUser> profile;
    NyMasterUser* identity = nullptr;
    std::unique_ptr<RecordingAccount> account;
    std::unique_ptr<NyvoraWindow> window;

    // The conversation with a partner in that state.
    NyConversation* open(PartnerState state)
    {
        QString login = QStringLiteral("erin@localhost");
        if (state == Accepted || state == Blocked)
            listedContact(account.get(), QStringLiteral("Fred"), Online);
        if (state == Accepted || state == Blocked)
            login = QStringLiteral("fred@localhost");
        if (state == RoomMember) {
            NyChat* chat = NyChatController::instance()->addChat(account.get(), room);
            chat->AddUser(QStringLiteral("dave"), QString());
            login = room + QStringLiteral("/dave");
        }
        NyConversation* conversation = NyConversationController::instance()->OpenConversation(account.get(), login);
        if (state == Blocked)
            conversation->getContact()->setBlocked(true);
        return conversation;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        QDir().mkpath(QStringLiteral("nyData/nyUsers"));
        NyServiceTest::startViews();
        window = std::make_unique<NyvoraWindow>(QStringLiteral("Nyvora"), QString());
        NyConversationController::instance()->setConversationWindow(window.get());
    }

    void init()
    {
        profile = std::make_unique<NyGlobalUser>();
        identity = profile->mainMasterUser;
        identity->save();
        account = std::make_unique<RecordingAccount>(identity);
    }

    void cleanup()
    {
        NyConversationController::instance()->closeAllConversations();
        if (NyChatController::exists())
            NyChatController::instance()->deleteChat(account.get(), room);
        NyTest::flushDeletes();
        account.reset();
        profile.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        window.reset();
        NyConversationController::kill();
        NyChatController::kill();
        NyContactController::kill();
    }

    void contactStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("addShown");
        QTest::addColumn<QString>("blockText");
        QTest::addColumn<QColor>("nickColour");
        QTest::addColumn<QStringList>("menu");
        const QStringList tail { "Set as my picture", "--", "Close conversation" };
        QTest::newRow("not in list") << int(NotInList) << true << "Block contact" << QColor(Qt::white)
                                     << QStringList { "Add contact", "Block contact" } + tail;
        QTest::newRow("accepted") << int(Accepted) << false << "Block contact" << QColor(Qt::white)
                                  << QStringList { "Block contact" } + tail;
        QTest::newRow("room member") << int(RoomMember) << false << "Block contact" << QColor(Qt::white)
                                     << QStringList { "Block contact" } + tail;
        // No colour: the blocked red in the shade that reads on the veil.
        QTest::newRow("blocked") << int(Blocked) << false << "Unblock contact" << QColor()
                                 << QStringList { "Unblock contact" } + tail;
    }

    // What the panel and the menu offer for each state of the partner.
    void contactStates()
    {
        QFETCH(int, state);
        QFETCH(bool, addShown);
        QFETCH(QString, blockText);
        QFETCH(QColor, nickColour);
        QFETCH(QStringList, menu);
        NyConversation* conversation = open(PartnerState(state));
        NyConvInfo_widget panel(conversation);
        panel.resize(420, 240);
        panel.show();
        QCOMPARE(panel.getAddButton()->isVisible(), addShown);
        if (addShown)
            QCOMPARE(panel.getAddButton()->textWidget->getText(), QStringLiteral("Add contact"));
        QCOMPARE(panel.getBlockButton()->textWidget->getText(), blockText);
        QVERIFY(panel.getBlockButton()->pictureWidget->path.endsWith(
            blockText == QLatin1String("Block contact") ? QLatin1String("iconBlock.png") : QLatin1String("iconUnblock.png")));
        if (nickColour.isValid())
            QCOMPARE(panel.getNickLine()->getColor(), nickColour);
        else
            QVERIFY(isBlockedRed(panel.getNickLine()->getColor()));
        QCOMPARE(panel.getNickLine()->getText(), conversation->getContact()->getNick());
        QCOMPARE(panel.getLoginParagraph()->document()->toPlainText(), conversation->getContact()->getLogin());
        QCOMPARE(panel.getCloseButton()->textWidget->getText(), QStringLiteral("Close"));
        // The veil lies under everything, over the whole panel.
        QCOMPARE(panel.getVeil()->geometry(), panel.rect());
        QCOMPARE(panel.children().indexOf(panel.getVeil()), 1);

        NyConvAction_menuList actions(conversation);
        ShownMenu shown(actions);
        QCOMPARE(shown.texts(), menu);
        QCOMPARE(shown.item(QStringLiteral("Set as my picture"))->picture->path, conversation->getContact()->getPicture());
        QCOMPARE(panel.getPicture()->contextualPage.data(), static_cast<NyPageList*>(panel.getMenu()));
        QCOMPARE(panel.getPicture()->placement, 2);
    }

    // A blocked partner's nick reads on the veil that darkens the page under
    // the panel, in every theme, read from the painted panel once the veil
    // has faded in.
    void blockedNickReadsOnTheVeil_data()
    {
        NyThemeTables::addThemeRows();
    }

    void blockedNickReadsOnTheVeil()
    {
        QFETCH(QString, theme);
        const NyThemeTables::AppliedTheme applied(theme);
        NyConversation* conversation = open(Blocked);
        QWidget page;
        NyThemeTables::fillAsThePage(page);
        page.resize(420, 240);
        NyConvInfo_widget panel(conversation, &page);
        panel.resize(page.size());
        page.show();
        QTRY_COMPARE(panel.getVeil()->alpha, 50u);
        const QImage shot = page.grab().toImage();
        shot.save(NyTest::outputFolder() + QStringLiteral("/convInfo-blocked-%1.png").arg(theme));
        NyTextWidget* nick = panel.getNickLine();
        const NyPaintedInk read = NyPaintedInk::of(shot, QRect(nick->mapTo(&page, QPoint(0, 0)), nick->size()));
        QVERIFY(read.inkNear(nick->getColor()));
        QVERIFY(isBlockedRed(read.ink));
        QVERIFY2(read.contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                      .arg(read.ink.name(), read.background.name())
                                                      .arg(read.contrast, 0, 'f', 2)));
    }

    // "Add contact" registers the login once, however fast the second
    // click comes; the partner accepted, the button goes for good and a
    // click never removes it.
    void addContactOnce()
    {
        NyConversation* conversation = open(NotInList);
        NyConvInfo_widget panel(conversation);
        panel.show();
        NyButtonWidget* add = panel.getAddButton();
        QCOMPARE(add->guardTime, 500);
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(account->calls, QStringList { "add erin@localhost" });
        // The account put it on its list: the button is gone.
        QVERIFY(NyConvInfo_widget::isAccepted(conversation->getContact(), account.get()));
        QVERIFY(add->isHidden());
        panel.onAddContact();
        QCOMPARE(account->calls, QStringList { "add erin@localhost" });
        // Off the list again, the hidden button does not come back.
        conversation->getContact()->setInList(false);
        panel.onUpdateUser();
        QVERIFY(add->isHidden());
    }

    void neverRemoves_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("accepted") << int(Accepted);
        QTest::newRow("room member") << int(RoomMember);
        QTest::newRow("blocked and accepted") << int(Blocked);
    }

    // On a partner that needs no adding, "Add contact" asks nothing at all.
    void neverRemoves()
    {
        QFETCH(int, state);
        NyConversation* conversation = open(PartnerState(state));
        NyConvInfo_widget panel(conversation);
        panel.onAddContact();
        NyConvAction_menuList actions(conversation);
        actions.onAddContact();
        QVERIFY2(account->calls.isEmpty(), qPrintable(account->calls.join(QLatin1Char(','))));
        QVERIFY(conversation->getContact());
    }

    // The block button asks for what it says, once per click, a second
    // click within 500 ms is the same click.
    void blockButton()
    {
        NyConversation* conversation = open(Accepted);
        NyConvInfo_widget panel(conversation);
        panel.show();
        NyButtonWidget* block = panel.getBlockButton();
        QCOMPARE(block->guardTime, 500);
        QTest::mouseClick(block, Qt::LeftButton);
        QTest::mouseClick(block, Qt::LeftButton);
        QCOMPARE(account->calls, QStringList { "block fred@localhost" });
        // The library reports the block: red nick and "Unblock contact".
        conversation->getContact()->setBlocked(true);
        QVERIFY(isBlockedRed(panel.getNickLine()->getColor()));
        QCOMPARE(block->textWidget->getText(), QStringLiteral("Unblock contact"));
        QTRY_VERIFY(!block->guardActive);
        QTest::mouseClick(block, Qt::LeftButton);
        QCOMPARE(account->calls, (QStringList { "block fred@localhost", "block fred@localhost" }));
        conversation->getContact()->setBlocked(false);
        QCOMPARE(panel.getNickLine()->getColor(), QColor(Qt::white));
        QCOMPARE(block->textWidget->getText(), QStringLiteral("Block contact"));
    }

    void staleMenuLabel_data()
    {
        QTest::addColumn<bool>("blockedWhenShown");
        QTest::addColumn<bool>("blockedWhenClicked");
        QTest::addColumn<int>("requests");
        QTest::newRow("block, still unblocked") << false << false << 1;
        QTest::newRow("unblock, still blocked") << true << true << 1;
        QTest::newRow("stale block on a blocked partner") << false << true << 0;
        QTest::newRow("stale unblock on an unblocked partner") << true << false << 0;
    }

    // The menu acts on the label the user saw: a label that is no longer
    // true asks nothing, so a blocked partner is never unblocked by it.
    void staleMenuLabel()
    {
        QFETCH(bool, blockedWhenShown);
        QFETCH(bool, blockedWhenClicked);
        QFETCH(int, requests);
        NyConversation* conversation = open(Accepted);
        NyContactUser* fred = conversation->getContact();
        fred->setBlocked(blockedWhenShown);
        NyConvAction_menuList actions(conversation);
        ShownMenu shown(actions);
        QSignalSpy closes(&actions, &NyMenuList::closeMenu);
        NyStandardItemWidget* item = actions.getBlockItem();
        QCOMPARE(item->text->getText(), blockedWhenShown ? QStringLiteral("Unblock contact") : QStringLiteral("Block contact"));
        fred->setBlocked(blockedWhenClicked);
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(closes.count(), 1);
        QCOMPARE(account->calls.size(), requests);
        QCOMPARE(fred->isBlocked(), blockedWhenClicked);
    }

    // A stale "Add contact" in the menu asks nothing either.
    void staleAddItem()
    {
        NyConversation* conversation = open(NotInList);
        NyConvAction_menuList actions(conversation);
        ShownMenu shown(actions);
        QVERIFY(actions.getAddItem());
        conversation->getContact()->setInList(true);
        QTest::mouseClick(actions.getAddItem(), Qt::LeftButton);
        QVERIFY(account->calls.isEmpty());
    }

    // Every item closes the menu first, then acts.
    void menuItems()
    {
        NyConversation* conversation = open(NotInList);
        conversation->getContact()->setPicture(NyModelFixture::ownPicture());
        QPointer<NyConversation> guard(conversation);
        NyConvAction_menuList actions(conversation);
        QStringList order;
        connect(&actions, &NyMenuList::closeMenu, this, [&] { order.append(QStringLiteral("close")); });
        {
            ShownMenu shown(actions);
            QTest::mouseClick(actions.getAddItem(), Qt::LeftButton);
            QCOMPARE(order, QStringList { "close" });
            QCOMPARE(account->calls, QStringList { "add erin@localhost" });
        }
        {
            const QString before = identity->getPicture();
            ShownMenu shown(actions);
            QVERIFY(!actions.getAddItem());
            QTest::mouseClick(actions.getPictureItem(), Qt::LeftButton);
            QVERIFY(identity->getPicture() != before);
        }
        {
            ShownMenu shown(actions);
            QTest::mouseClick(actions.getCloseItem(), Qt::LeftButton);
            // Gone from the controller before the pop-up is.
            QVERIFY(!NyConversationController::instance()->findConversation("erin@localhost", account.get()));
        }
        NyTest::flushDeletes();
        QVERIFY(!guard);
        // The items of a showing go when it ends.
        QVERIFY(!actions.getBlockItem() && !actions.getSeparator());
    }

    // "Close all conversations" closes every one; with none it only closes.
    void closeAll()
    {
        open(NotInList);
        open(Accepted);
        NyConv_menuList menu;
        QSignalSpy closes(&menu, &NyMenuList::closeMenu);
        {
            ShownMenu shown(menu);
            QCOMPARE(shown.texts(), QStringList { "Close all conversations" });
            QTest::mouseClick(menu.getCloseAllItem(), Qt::LeftButton);
        }
        QCOMPARE(closes.count(), 1);
        QVERIFY(NyConversationController::instance()->getConversations().isEmpty());
        {
            ShownMenu shown(menu);
            QTest::mouseClick(menu.getCloseAllItem(), Qt::LeftButton);
        }
        QCOMPARE(closes.count(), 2);
        QVERIFY(!menu.getCloseAllItem());
    }

    // The partner's texts are shown as they are, never as markup: nothing
    // in a nick, status or login becomes a picture, a link or a style.
    void partnerTextsShownLiterally()
    {
        NyConversation* conversation = open(NotInList);
        NyContactUser* erin = conversation->getContact();
        const QString nick = QStringLiteral("<img src='nyData/nySmileys/smile.png'>Erin");
        const QString status = QStringLiteral("<a href='javascript:x'>away</a> & <b>busy</b> <script>1</script>");
        erin->setNick(nick);
        erin->setStatusString(status);
        NyConvInfo_widget panel(conversation);
        QCOMPARE(panel.getNickLine()->getText(), nick);
        QTextDocument* shown = panel.getStatusParagraph()->document();
        QCOMPARE(shown->toPlainText(), status);
        const QString html = shown->toHtml();
        QVERIFY(!html.contains(QLatin1String("<img")));
        QVERIFY(!html.contains(QLatin1String("<a ")));
        QVERIFY(!html.contains(QLatin1String("font-weight:700")));
        // A change comes in the same way.
        erin->setStatusString(QStringLiteral("<i>x</i>"));
        QCOMPARE(panel.getStatusParagraph()->document()->toPlainText(), QStringLiteral("<i>x</i>"));
    }

    // The close button asks the host to take the panel away.
    void closeButton()
    {
        NyConvInfo_widget panel(open(Accepted));
        panel.show();
        QSignalSpy closing(&panel, &NyConvInfo_widget::closeInfo);
        QTest::mouseClick(panel.getCloseButton(), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
    }
};

NY_TEST_MAIN(tst_NyConvInfo)
#include "tst_NyConvInfo.moc"
