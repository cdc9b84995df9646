// NY_SCREENSHOTS: fiveContactsPicture
#include "NyContactFlowSupport.h"
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/NyContactFlow.h"
#include "contacts/coverflow/NyCoverFlow.h"
#include "contacts/flow/NyUserInfo_widget.h"
#include "contacts/flow/NyUserTitle.h"
#include "contacts/menus/NyUser_menuList.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationUserList.h"
#include "app/NyClientController.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/text/NyTextWidget.h"
#include "widgets/text/NyTitle.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>
#include <QTest>

#include <memory>

using namespace NyContactListTest;
using namespace NyContactFlowTest;

namespace {

NyContactController* registry()
{
    return NyContactController::instance();
}

// An account with online contacts of those nicks; the registry lists them
// in nick order.
struct Roster {
    RecordingAccount account;
    QVector<NyContactUser*> contacts;

    explicit Roster(const QStringList& nicks = {})
    {
        for (const QString& nick : nicks)
            add(nick);
    }
    NyContactUser* add(const QString& nick, Status status = Online)
    {
        NyContactUser* contact = listedContact(&account, nick, status);
        contacts.append(contact);
        return contact;
    }
    NyContactUser* operator[](int i) const { return contacts.at(i); }
};

// A page of its own size, its first redraw done.
std::unique_ptr<NyContactFlow> shownPage(const QSize& size = QSize(520, 600))
{
    auto page = std::make_unique<NyContactFlow>(nullptr);
    page->resize(size);
    page->show();
    QTest::qWait(NyContactFlow::refreshDelay * 3);
    // Showing and sizing restart the flow's motion on its own slide.
    runToRest(*page->getFlow());
    return page;
}

// Centres a contact as "View in contact flow" does and lets the motion end.
void centre(NyContactFlow& page, NyContactUser* contact)
{
    page.onContactHighlight(*contact);
    runToRest(*page.getFlow());
    QTRY_VERIFY(!page.isRefreshPending());
}

void wheel(QWidget* widget, int delta)
{
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QString titleText(const NyContactFlow& page)
{
    return page.getTitle()->title->getText();
}

}

class tst_NyContactFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        QDir().mkpath(QStringLiteral("nyData/nyUsers"));
    }
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(registry()->count(), 0);
    }

    void title_data()
    {
        QTest::addColumn<int>("contacts");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "Contacts";
        QTest::newRow("one") << 1 << "1 contact";
        QTest::newRow("two") << 2 << "2 contacts";
    }

    // The title counts the contacts; without any only the title shows.
    void title()
    {
        QFETCH(int, contacts);
        QFETCH(QString, text);
        Roster roster;
        for (int i = 0; i < contacts; ++i)
            roster.add(QStringLiteral("Person%1").arg(i));
        auto page = shownPage();
        QCOMPARE(titleText(*page), text);
        QCOMPARE(page->getSplitter()->isHidden(), contacts == 0);
        QCOMPARE(page->getFlow()->slideCount(), contacts);
        QCOMPARE(!page->getInfo(), contacts == 0);
        QCOMPARE(page->getScrollBar()->maximum(), qMax(contacts - 1, 0));
    }

    // The first contact adds its slide at once and, a tick later, the panel
    // and the bar; the last one leaving takes them away at once.
    void firstAndLastContact()
    {
        auto page = shownPage();
        Roster roster;
        NyContactUser* kim = roster.add(QStringLiteral("Kim"));
        QCOMPARE(page->getFlow()->slideCount(), 1);
        QVERIFY(!page->getInfo());
        QVERIFY(page->getSplitter()->isHidden());
        QVERIFY(page->isRefreshPending());
        QTRY_VERIFY(page->getInfo());
        QVERIFY(page->getUserTitle());
        QVERIFY(!page->getSplitter()->isHidden());
        QCOMPARE(page->getInfo()->getContact(), kim);
        QCOMPARE(page->getUserTitle()->getUser(), kim);
        QCOMPARE(page->getCurrentContact(), kim);
        QCOMPARE(page->getFlow()->centerIndex(), 0);
        QCOMPARE(page->getDetailPane()->boxLayout()->itemAt(0)->widget(), page->getInfo());
        QCOMPARE(titleText(*page), QStringLiteral("1 contact"));

        // An account lets a contact go later; it leaves the registry as it goes.
        roster.account.DeleteContactUser(*kim);
        NyTest::flushDeletes();
        QCOMPARE(page->getFlow()->slideCount(), 0);
        QVERIFY(!page->getInfo());
        QVERIFY(!page->getUserTitle());
        QVERIFY(page->getSplitter()->isHidden());
        QCOMPARE(titleText(*page), QStringLiteral("Contacts"));
    }

    // The centred contact at rest keeps the centre when its status moves it;
    // during a move the flow is not stopped.
    void centredContactChangesStatus()
    {
        Roster roster({ "Ann", "Ben", "Cy", "Dee" });
        roster.add(QStringLiteral("Zed"), Offline);
        auto page = shownPage();
        centre(*page, roster[1]);
        QCOMPARE(page->getCurrentContact(), roster[1]);
        QCOMPARE(page->getScrollBar()->value(), 1);

        roster[1]->setStatus(Away);
        QCOMPARE(registry()->indexOf(roster[1]), 3);
        QCOMPARE(page->getFlow()->slideCount(), 5);
        QCOMPARE(page->getFlow()->centerIndex(), 3);
        QVERIFY(!page->getFlow()->isMoving());
        QCOMPARE(page->getScrollBar()->value(), 3);
        QTRY_VERIFY(!page->isRefreshPending());
        QCOMPARE(page->getInfo()->getContact(), roster[1]);
        QCOMPARE(page->getUserTitle()->getUser(), roster[1]);

        page->onContactHighlight(*roster[0]);
        QVERIFY(page->getFlow()->isMoving());
        roster[1]->setStatus(Online);
        QCOMPARE(registry()->indexOf(roster[1]), 1);
        QVERIFY(page->getFlow()->isMoving());
        runToRest(*page->getFlow());
        QCOMPARE(page->getFlow()->centerIndex(), 0);
        QCOMPARE(page->getCurrentContact(), roster[0]);
        QCOMPARE(page->getScrollBar()->value(), 0);
    }

    // A contact registered before the centred one keeps the same contact
    // centred and the scroll bar on it.
    void contactBeforeTheCentre()
    {
        Roster roster({ "Ben", "Cy", "Dee" });
        auto page = shownPage();
        centre(*page, roster[2]);
        QCOMPARE(page->getScrollBar()->value(), 2);
        roster.add(QStringLiteral("Abe"));
        QCOMPARE(registry()->indexOf(roster[2]), 3);
        QCOMPARE(page->getFlow()->centerIndex(), 3);
        QVERIFY(!page->getFlow()->isMoving());
        QCOMPARE(page->getScrollBar()->value(), 3);
        QCOMPARE(page->getScrollBar()->maximum(), 3);
        QCOMPARE(page->getCurrentContact(), roster[2]);
    }

    // The centred contact leaving makes the one now at the centre current at
    // once.
    void centredContactLeaves()
    {
        Roster roster({ "Ann", "Ben", "Cy", "Dee" });
        auto page = shownPage();
        centre(*page, roster[1]);
        roster[1]->unregister();
        QCOMPARE(page->getCurrentContact(), roster[2]);
        QCOMPARE(page->getInfo()->getContact(), roster[2]);
        QCOMPARE(page->getUserTitle()->getUser(), roster[2]);
        QCOMPARE(page->getFlow()->slideCount(), 3);
        QCOMPARE(page->getScrollBar()->maximum(), 2);
        QCOMPARE(titleText(*page), QStringLiteral("3 contacts"));
        delete roster[1];
    }

    // A new picture replaces the slide in place; the centre stays.
    void pictureChange()
    {
        Roster roster({ "Ann", "Ben", "Cy" });
        auto page = shownPage();
        centre(*page, roster[1]);
        NyCoverFlow* flow = page->getFlow();
        const QPoint middle(flow->width() / 2, flow->height() / 3);
        roster[1]->setPicture(pictureOfSize(QSize(96, 96), QColor(220, 20, 20)));
        QCOMPARE(flow->slideCount(), 3);
        QCOMPARE(flow->centerIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(flow->grab().toImage().pixelColor(middle).red() > 180
                                     && flow->grab().toImage().pixelColor(middle).green() < 80,
                                 4000);
        QCOMPARE(flow->centerIndex(), 1);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("centre");
        QTest::newRow("nick in capitals") << "CAR" << 2;
        QTest::newRow("login") << "DEE@LOC" << 3;
        QTest::newRow("first match in list order") << "e" << 1;
        QTest::newRow("no match") << "zzz" << 0;
    }

    // The search box centres the first contact, in list order, whose nick
    // or login holds the text in any case; no match leaves the flow.
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, centre);
        Roster roster({ "Ann", "Ben", "Carol", "Dee" });
        auto page = shownPage();
        page->getSearch()->lineEdit->setText(text);
        runToRest(*page->getFlow());
        QCOMPARE(page->getFlow()->centerIndex(), centre);
        QTRY_COMPARE(page->getCurrentContact(), roster[centre]);
        QCOMPARE(page->getSearch()->lineEdit->text(), text);
        page->getSearch()->lineEdit->clear();
        runToRest(*page->getFlow());
        QCOMPARE(page->getFlow()->centerIndex(), centre);
    }

    // Pressing the slider empties and focuses the search box; while it is
    // held the page leaves the scroll bar alone.
    void sliderPressed()
    {
        Roster roster({ "Ben", "Cy", "Dee" });
        auto page = shownPage();
        page->activateWindow();
        page->getSearch()->lineEdit->setText(QStringLiteral("dee"));
        runToRest(*page->getFlow());
        QTRY_VERIFY(!page->isRefreshPending());
        QCOMPARE(page->getScrollBar()->value(), 2);
        page->getScrollBar()->setSliderDown(true);
        QVERIFY(page->getSearch()->lineEdit->text().isEmpty());
        QTRY_VERIFY(page->getSearch()->lineEdit->hasFocus());
        roster.add(QStringLiteral("Abe"));
        QCOMPARE(page->getScrollBar()->value(), 2);
        page->getScrollBar()->setSliderDown(false);
    }

    // "View in contact flow" of a contact outside the registry does nothing,
    // not even empty the search box.
    void highlightOutsideTheRegistry()
    {
        Roster roster({ "Ann", "Ben" });
        auto page = shownPage();
        page->getSearch()->lineEdit->setText(QStringLiteral("zzz"));
        roster[1]->unregister();
        page->onContactHighlight(*roster[1]);
        QCOMPARE(page->getSearch()->lineEdit->text(), QStringLiteral("zzz"));
        QVERIFY(!page->getFlow()->isMoving());
        delete roster[1];
    }

    // "+" gives the flow the whole height with the search box under the
    // bar; "-" puts everything back.
    void expandTwice()
    {
        Roster roster({ "Ann" });
        auto page = shownPage();
        NySettableColumnWidget* flowPane = page->getFlowPane();
        NySettableColumnWidget* detailPane = page->getDetailPane();
        const QVector<QWidget*> detail { page->getInfo(), page->getSeparator(), page->getSearch() };
        QCOMPARE(detailPane->boxLayout()->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(detailPane->boxLayout()->itemAt(i)->widget(), detail.at(i));
        QCOMPARE(flowPane->count(), 2);

        click(page->getExpandButton());
        QVERIFY(detailPane->isHidden());
        QCOMPARE(flowPane->count(), 5);
        QCOMPARE(flowPane->boxLayout()->itemAt(3)->widget(), page->getSeparator());
        QCOMPARE(flowPane->boxLayout()->itemAt(4)->widget(), page->getSearch());
        QCOMPARE(page->getExpandButton()->textWidget->getText(), QStringLiteral("-"));
        QTRY_VERIFY(page->getSearch()->isVisible());

        page->getExpandButton()->guardActive = false;
        click(page->getExpandButton());
        QVERIFY(!detailPane->isHidden());
        QCOMPARE(flowPane->count(), 2);
        QCOMPARE(detailPane->boxLayout()->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(detailPane->boxLayout()->itemAt(i)->widget(), detail.at(i));
        QCOMPARE(page->getExpandButton()->textWidget->getText(), QStringLiteral("+"));
    }

    // Once log-out begins the page follows the registry no more: the panel
    // goes, the slides stay and a new contact adds none.
    void clientDisconnecting()
    {
        Roster roster({ "Ann", "Ben" });
        auto page = shownPage();
        QVERIFY(page->getInfo());
        Q_EMIT NyClientController::instance()->clientDisconnecting();
        QVERIFY(!page->getInfo());
        QVERIFY(!page->getUserTitle());
        QVERIFY(page->getSplitter()->isHidden());
        QCOMPARE(page->getFlow()->slideCount(), 2);
        roster.add(QStringLiteral("Cy"));
        QCOMPARE(page->getFlow()->slideCount(), 2);
        QTest::qWait(NyContactFlow::refreshDelay * 3);
        QVERIFY(!page->getInfo());
    }

    // The search box holds the keyboard while the user types in it; a click
    // on the flow hands the keyboard to the flow, whose arrows then move it
    // one slide, and ten with Control; the search text stays as typed.
    void arrowKeysAfterAClickOnTheFlow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("moved");
        QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << 1;
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << -1;
        QTest::newRow("control right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << 10;
        QTest::newRow("control left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << -10;
    }

    void arrowKeysAfterAClickOnTheFlow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, moved);
        QStringList nicks;
        for (int i = 0; i < 25; ++i)
            nicks << QStringLiteral("Nick%1").arg(i, 2, 10, QLatin1Char('0'));
        Roster roster(nicks);
        auto page = shownPage();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QLineEdit* search = page->getSearch()->lineEdit;
        QTRY_VERIFY(search->hasFocus());
        NyTest::typeText(search, QStringLiteral("nick12"));
        NyCoverFlow* flow = page->getFlow();
        runToRest(*flow);
        QCOMPARE(flow->centerIndex(), 12);

        // A click right of the middle moves one slide on, as any click does.
        NyTest::clickThroughWindow(*flow, QPoint(flow->width() * 3 / 4, flow->height() / 3));
        runToRest(*flow);
        QCOMPARE(flow->centerIndex(), 13);
        QVERIFY(flow->hasFocus());

        QTest::keyClick(page->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        runToRest(*flow);
        QCOMPARE(flow->centerIndex(), 13 + moved);
        QCOMPARE(search->text(), QStringLiteral("nick12"));
    }

    // The wheel over the flow moves nothing; over the scroll bar it moves
    // the bar and the flow follows.
    void wheelTurns()
    {
        Roster roster({ "Ann", "Ben", "Cy", "Dee", "Eve" });
        auto page = shownPage();
        centre(*page, roster[2]);
        wheel(page->getFlow(), -120);
        wheel(page.get(), -120);
        QCOMPARE(page->getFlow()->centerIndex(), 2);
        QVERIFY(!page->getFlow()->isMoving());

        wheel(page->getScrollBar(), -120);
        QVERIFY(page->getScrollBar()->value() > 2);
        runToRest(*page->getFlow());
        QCOMPARE(page->getFlow()->centerIndex(), page->getScrollBar()->value());
    }

    // "View in contact flow" shows the page in the conversation window and
    // centres the contact; after another module took the window's place,
    // it shows the page again, which stays with the window meanwhile.
    void viewInContactFlow()
    {
        NyGlobalUser profile;
        RecordingAccount account(profile.mainMasterUser);
        QVector<NyContactUser*> contacts;
        for (const char* nick : { "Ann", "Ben", "Cy" })
            contacts.append(listedContact(&account, QLatin1String(nick), Online));
        NyClientController::instance()->currentGlobalUser = &profile;
        {
            NyConversationView window;
            NyConversationController::instance()->setConversationWindow(&window);
            window.getUserList()->selectApp(0);
            auto* page = qobject_cast<NyContactFlow*>(profile.flowPage);
            QVERIFY(page);
            QVERIFY(window.shownWidget() != page);

            NyUser_menuList menu(contacts[2]);
            menu.onCenterFlow();
            QCOMPARE(window.shownWidget(), page);
            QVERIFY(window.isVisible());
            QVERIFY(page->isVisible());
            runToRest(*page->getFlow());
            QCOMPARE(page->getFlow()->centerIndex(), 2);
            QTRY_COMPARE(page->getInfo()->getContact(), contacts[2]);

            window.getUserList()->selectApp(0);
            QVERIFY(page->isHidden());
            QVERIFY(window.isAncestorOf(page));
            menu.onCenterFlow();
            QCOMPARE(window.shownWidget(), page);
            QVERIFY(page->isVisible());
            NyConversationController::instance()->setConversationWindow(nullptr);
        }
        profile.clearAppPages();
        NyClientController::instance()->currentGlobalUser = nullptr;
        NyTest::flushDeletes();
    }

    // Log-in makes the page in the conversation window, where "View in
    // contact flow" finds it; it goes with the window at log-out.
    void madeAtLogIn()
    {
        NyGlobalUser profile;
        RecordingAccount account(profile.mainMasterUser);
        NyContactUser* kim = listedContact(&account, QStringLiteral("Kim"), Online);
        NyClientController::instance()->currentGlobalUser = &profile;
        profile.Connect();
        QPointer<NyContactFlow> page = qobject_cast<NyContactFlow*>(profile.flowPage);
        QVERIFY(page);
        QCOMPARE(page->getOwner(), &profile);
        QVERIFY(profile.conversationView);
        NyConversationUserList* actions = profile.conversationView->getUserList();
        QCOMPARE(actions->pageOf(static_cast<NyItemWidget*>(actions->getAppItems().value(2))), static_cast<QWidget*>(page.data()));
        QCOMPARE(page->getFlow()->slideCount(), 1);

        NyUser_menuList menu(kim);
        menu.onCenterFlow();
        QCOMPARE(profile.conversationView->shownWidget(), page.data());
        QVERIFY(page->isVisible());

        profile.Disconnect();
        NyClientController::instance()->currentGlobalUser = nullptr;
        QVERIFY(!profile.flowPage);
        NyTest::flushDeletes();
        QVERIFY(!page);
    }

    // A picture of the page with five contacts, for people to look at.
    void fiveContactsPicture()
    {
        struct Person {
            const char* nick;
            Status status;
            const char* message;
        };
        const Person people[] = { { "Alice", Online, "Reading by the window" },
                                  { "Bruno", Online, "" },
                                  { "Chloé", Away, "Back in ten minutes" },
                                  { "Dmitri", Busy, "In a meeting" },
                                  { "Erin", Offline, "" } };
        Roster roster;
        int i = 0;
        for (const Person& person : people) {
            NyContactUser* contact = roster.add(QString::fromUtf8(person.nick), person.status);
            contact->setStatusString(QString::fromUtf8(person.message));
            contact->setPicture(portrait(i++));
        }
        roster[2]->setInList(false);
        auto page = shownPage(QSize(560, 640));
        centre(*page, roster[2]);
        QTest::qWait(NyUserInfo_widget::moveDelay + 100);
        QCOMPARE(titleText(*page), QStringLiteral("5 contacts"));
        QCOMPARE(page->getUserTitle()->getUser(), roster[2]);
        QCOMPARE(page->getInfo()->getNickText()->getText(), QStringLiteral("Chloé"));
        // The bar floats over the lower part of the flow.
        const QRect bar(page->getUserTitle()->mapTo(page->getFlow(), QPoint(0, 0)), page->getUserTitle()->size());
        QVERIFY(page->getFlow()->rect().contains(bar));
        QVERIFY(bar.top() > page->getFlow()->height() / 2);
        QVERIFY(NyTest::saveScreenshot(*page, QStringLiteral("contact-flow-five-contacts")));
    }
};

NY_TEST_MAIN(tst_NyContactFlow)
#include "tst_NyContactFlow.moc"
