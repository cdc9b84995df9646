// NY_SCREENSHOTS: pictureOfTheForm
#include "NyContactListSupport.h"
#include "NyConversationTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "conversations/NyStartConv_widget.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "shell/rows/NyContactWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace NyContactListTest;

namespace {

// Collects the box's texts in index order, so a test can compare the whole visible choice,
// "Anyone" included.
QStringList entries(QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

// The nicks come out in the order the rows are shown, which the sorting checks below depend on.
QStringList suggestedNicks(const NyStartConv_widget& form)
{
    QStringList nicks;
    for (NyContactWidget* row : form.getSuggestions())
        nicks.append(row->getContact()->getNick());
    return nicks;
}

}

class tst_NyStartConv_widget : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyGlobalUser> profile;
    // The accounts are owned here, while the identity's account list holds only raw pointers to
    // them; cleanup empties that list before freeing them.
    std::vector<std::unique_ptr<RecordingAccount>> accounts;
    std::unique_ptr<NyStartConv_widget> form;

    // Accounts are numbered in the order they are added, and these indexes are what the data rows
    // refer to. Only connected accounts are offered by the form.
    RecordingAccount* addAccount(const QString& login, bool connected)
    {
        NyMasterUser* identity = profile->mainMasterUser;
        accounts.push_back(std::make_unique<RecordingAccount>(identity));
        RecordingAccount* account = accounts.back().get();
        account->setLogin(login);
        identity->accounts.append(account);
        if (connected)
            account->setStatus(SERVICE_CONNECTED);
        return account;
    }
    void open()
    {
        // When the form is closed, its main button opens it.
        QTest::mouseClick(form->getButton(), Qt::LeftButton);
        QVERIFY(form->isOpen());
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // The service controller is created once, before any form, so the suggestions test can
        // emit serviceConnected on it.
        NyServiceController::instance();
    }
    void init()
    {
        // Every test function and data row gets a new profile and form, so no choices or text
        // carry over from one to the next.
        profile = std::make_unique<NyGlobalUser>();
        form = std::make_unique<NyStartConv_widget>(profile.get());
        // A fixed size keeps the screenshots alike from run to run.
        form->resize(260, 300);
        form->show();
    }
    void cleanup()
    {
        // The form goes first, while the profile it was built on still exists. The identity's list
        // is cleared before the accounts it points to are destroyed. flushDeletes then runs the
        // deferred deletions, so the zero contact count shows that nothing outlived the test.
        form.reset();
        profile->mainMasterUser->accounts.clear();
        accounts.clear();
        profile.reset();
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    // Closed, the form is the "+ conversation" button; without any account
    // it stays closed.
    void closedRowAndNoAccount()
    {
        QCOMPARE(form->getButton()->textWidget->getText(), QStringLiteral("+ conversation"));
        QTest::mouseClick(form->getButton(), Qt::LeftButton);
        // With no account there is nothing to start from, so the click does nothing.
        QVERIFY(!form->isOpen());
    }

    // Three accounts, the first disconnected: "Anyone", the second and the
    // third. The third opens the conversation on itself and closes the
    // form; "Anyone" opens on the first connected account.
    void accountChoice_data()
    {
        // entry is the index chosen in the box, and account is the index in accounts that must get
        // the call. "Anyone" is entry 0, which maps to account 1 because account 0 is
        // disconnected.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("account");
        QTest::newRow("Anyone") << 0 << 1;
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("third") << 2 << 2;
    }
    void accountChoice()
    {
        QFETCH(int, entry);
        QFETCH(int, account);
        addAccount(QStringLiteral("first@one.example"), false);
        addAccount(QStringLiteral("second@two.example"), true);
        addAccount(QStringLiteral("third@three.example"), true);
        open();
        // The disconnected first account is left out, and each account is shown by the part of its
        // login before the "@".
        QCOMPARE(entries(form->getAccountBox()),
                 (QStringList { QStringLiteral("Anyone"), QStringLiteral("second"), QStringLiteral("third") }));
        // The account is chosen before typing so the start uses it.
        form->getAccountBox()->setCurrentIndex(entry);
        QTest::keyClicks(form->getLoginEdit(), QStringLiteral("Friend@there.example"));
        // In the open form the same button starts the conversation.
        QTest::mouseClick(form->getButton(), Qt::LeftButton);
        // Exactly one account records exactly one call; every other account records nothing.
        for (int index = 0; index < 3; ++index)
            QCOMPARE(accounts[index]->calls, index == account
                                                 ? QStringList { QStringLiteral("open Friend@there.example select") }
                                                 : QStringList());
        QVERIFY(!form->isOpen());
        QCOMPARE(form->getButton()->textWidget->getText(), QStringLiteral("+ conversation"));
    }

    // What cannot start keeps the form open with a reason; Return starts.
    void checksBeforeStarting_data()
    {
        // The refusal rows come from the shared support; the "fine" row adds a valid login on a
        // connected account, with an empty error.
        NyConversationTest::addStartFormRefusals();
        QTest::newRow("fine") << QStringLiteral("friend@there") << true << QString();
    }
    void checksBeforeStarting()
    {
        QFETCH(QString, login);
        QFETCH(bool, connected);
        QFETCH(QString, error);
        RecordingAccount* account = addAccount(QStringLiteral("me@here"), connected);
        open();
        QVERIFY(form->getErrorRow()->isHidden());
        QTest::keyClicks(form->getLoginEdit(), login);
        // Return submits just as the button does.
        QTest::keyClick(form->getLoginEdit(), Qt::Key_Return);
        if (error.isEmpty()) {
            QVERIFY(!form->isOpen());
            QCOMPARE(account->calls, QStringList { QStringLiteral("open friend@there select") });
            return;
        }
        QVERIFY(form->isOpen());
        QVERIFY(!form->getErrorRow()->isHidden());
        QCOMPARE(form->getErrorText(), error);
        QVERIFY(account->calls.isEmpty());
        // The login row is marked only when the login is at fault.
        QCOMPARE(form->getLoginRow()->isSelected(), connected);
    }

    void loginKeepsTwoHundredCharacters()
    {
        addAccount(QStringLiteral("me@here"), true);
        open();
        // Of 201 characters typed, the edit keeps 200.
        QTest::keyClicks(form->getLoginEdit(), QString(201, QLatin1Char('a')));
        QCOMPARE(form->getLoginEdit()->text().size(), 200);
    }

    // At most five suggestions, by status then nick, from the chosen
    // account; clearing the text removes them; a deleted one goes at once;
    // one click on one opens its conversation and closes the form.
    void suggestions()
    {
        RecordingAccount* off = addAccount(QStringLiteral("off@here"), false);
        RecordingAccount* one = addAccount(QStringLiteral("one@here"), true);
        RecordingAccount* two = addAccount(QStringLiteral("two@here"), true);
        // Logins at "here", so that only the names below hold an "s".
        const auto add = [](RecordingAccount* account, const QString& nick, Status status, const QString& login = {}) {
            // Bob's login "sax@here" makes him match on his login alone, since his nick has no
            // "s".
            return listedContact(account, nick, status,
                                 login.isEmpty() ? nick.toLower() + QStringLiteral("@here") : login);
        };
        add(off, QStringLiteral("Samuel"), Online);
        add(one, QStringLiteral("sara"), Away);
        add(one, QStringLiteral("Sam"), Online);
        NyContactUser* sal = add(one, QStringLiteral("Sal"), Online);
        add(two, QStringLiteral("Bob"), Online, QStringLiteral("sax@here"));
        add(two, QStringLiteral("Sue"), Offline);
        add(two, QStringLiteral("Sy"), Busy);
        add(two, QStringLiteral("Zed"), Online);
        open();
        QTest::keyClicks(form->getLoginEdit(), QStringLiteral("S"));
        // The match ignores case and takes nicks or logins from the connected accounts one and
        // two, so Samuel on off is left out. Of the six matches, Online comes first in nick order
        // (Bob, Sal, Sam), then Away (sara), then Busy (Sy). The five-row cap drops the Offline
        // Sue.
        QCOMPARE(suggestedNicks(*form), (QStringList { QStringLiteral("Bob"), QStringLiteral("Sal"),
                                                       QStringLiteral("Sam"), QStringLiteral("sara"),
                                                       QStringLiteral("Sy") }));
        // Index 2 is account two alone: Online, Busy, then Offline, and with three rows the cap
        // does not apply.
        form->getAccountBox()->setCurrentIndex(2);
        QCOMPARE(suggestedNicks(*form),
                 (QStringList { QStringLiteral("Bob"), QStringLiteral("Sy"), QStringLiteral("Sue") }));
        form->getAccountBox()->setCurrentIndex(1);
        QCOMPARE(suggestedNicks(*form),
                 (QStringList { QStringLiteral("Sal"), QStringLiteral("Sam"), QStringLiteral("sara") }));

        // The row goes once the deferred deletion runs, with no new text typed.
        one->UnregisterContact(*sal);
        NyTest::flushDeletes();
        QCOMPARE(suggestedNicks(*form), (QStringList { QStringLiteral("Sam"), QStringLiteral("sara") }));

        // An account connecting refills the choice, back to "Anyone".
        off->setStatus(SERVICE_CONNECTED);
        // The emit, not the status change alone, makes the form rebuild the box: "Anyone" plus
        // three accounts, with Samuel now included.
        Q_EMIT NyServiceController::instance()->serviceConnected(*off);
        QCOMPARE(form->getAccountBox()->currentIndex(), 0);
        QCOMPARE(form->getAccountBox()->count(), 4);
        QVERIFY(suggestedNicks(*form).contains(QStringLiteral("Samuel")));

        form->getLoginEdit()->clear();
        QVERIFY(form->getSuggestions().isEmpty());

        // Only Sam and Samuel match, both Online, in nick order; Sal is already gone.
        QTest::keyClicks(form->getLoginEdit(), QStringLiteral("Sam"));
        QCOMPARE(suggestedNicks(*form), (QStringList { QStringLiteral("Sam"), QStringLiteral("Samuel") }));
        // The first row is Sam on account one, so that account records the open call.
        QTest::mouseClick(form->getSuggestions().first(), Qt::LeftButton);
        QVERIFY(one->calls.contains(QStringLiteral("open sam@here select")));
        QVERIFY(!form->isOpen());
        // The clicked row's deferred deletion runs here, before cleanup counts the contacts.
        NyTest::flushDeletes();
    }

    // The closed row, then the open form with suggestions and an error.
    void pictureOfTheForm()
    {
        RecordingAccount* account = addAccount(QStringLiteral("me@here"), true);
        listedContact(account, QStringLiteral("Anna"), Online);
        listedContact(account, QStringLiteral("Annette"), Away);
        const QString platform = QGuiApplication::platformName();
        // The screenshot names carry the platform name, so runs on different platforms do not
        // overwrite each other.
        QVERIFY(NyTest::saveScreenshot(*form, QStringLiteral("startconv-%1-closed").arg(platform)));
        open();
        QTest::keyClicks(form->getLoginEdit(), QStringLiteral("ann"));
        // "ann" is no valid login, so Return leaves the form open with an error while both
        // suggestions stay.
        QTest::keyClick(form->getLoginEdit(), Qt::Key_Return);
        QCOMPARE(form->getSuggestions().size(), 2);
        // The wait lets pending painting run before the open form is captured.
        QTest::qWait(100);
        QVERIFY(NyTest::saveScreenshot(*form, QStringLiteral("startconv-%1-open").arg(platform)));
    }

    // "x" and "Cancel" close the form without opening anything.
    void closing()
    {
        RecordingAccount* account = addAccount(QStringLiteral("me@here"), true);
        open();
        // Both the close button and Cancel shut the form, even with text typed in, and neither
        // records a call.
        QTest::mouseClick(form->getCloseButton(), Qt::LeftButton);
        QVERIFY(!form->isOpen());
        open();
        QTest::keyClicks(form->getLoginEdit(), QStringLiteral("friend@there"));
        QTest::mouseClick(form->getCancelButton(), Qt::LeftButton);
        QVERIFY(!form->isOpen());
        QVERIFY(account->calls.isEmpty());
    }
};

NY_TEST_MAIN(tst_NyStartConv_widget)
#include "tst_NyStartConv_widget.moc"
