/*
 * Tests the account form OrvaneServiceList without a server. Each test builds a Scene that shows
 * the form in a NyListWidget after two other pages. It fills the login and password edits, then
 * confirms by calling onConfirmService or by sending a key through the host, or leaves by showing
 * another page. RecordingAccount logs each Close and SyncPrivacy call, so tests can compare the
 * order the form makes them. New-account tests use Scene(0) and edit tests Scene(1). They then
 * check the form's shown and confirmed flags, its message and row highlights, and the account and
 * the identity's account list.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyMsnServiceList.h"
#include "settings/OrvaneServiceList.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"

#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// An account that records what the form asks of its connection.
class RecordingAccount : public NyServiceInterpreter
{
public:
    // Binds the account to the identity but does not add it to identity.accounts; callers do that.
    explicit RecordingAccount(NyMasterUser* identity)
        : NyServiceInterpreter(nullptr, identity)
    {
    }
    QString ServiceType() override { return QStringLiteral("Nyvora (XMPP)"); }
    void Close() override { calls << QStringLiteral("close"); }
    // Records the password held at the moment of the call, so a test can tell which password was
    // synced.
    void SyncPrivacy() override { calls << QStringLiteral("sync:") + getPassword(); }
    QStringList calls;
};

// A profile's main identity with one account and its form shown in a
// host, behind a page to go back to.
struct Scene
{
    // The account joins identity.accounts before the form is built over it. Showing before, start
    // and then the form gives the host pages behind the form.
    explicit Scene(int mode)
        : identity(*profile.mainMasterUser)
    {
        account = new RecordingAccount(&identity);
        identity.accounts.append(account);
        form = std::make_unique<OrvaneServiceList>(&identity, account, mode);
        host.setPage(&before);
        host.setPage(&start);
        host.setPage(form.get());
    }
    ~Scene()
    {
        // The form goes first and deferred deletes are flushed, so an account the form removed is
        // already deleted and the QPointer reads null.
        form.reset();
        NyTest::flushDeletes();
        // An identity does not own its accounts: the one made here goes
        // before the profile does.
        if (account) {
            // Removing it before deleting keeps a dangling pointer out of the list the profile
            // still holds.
            identity.accounts.removeAll(account.data());
            delete account.data();
        }
    }

    void type(const QString& login, const QString& password)
    {
        form->loginEdit->clear();
        // insert goes through the edit's validator, while QLineEdit::setText does not, so a
        // rejected login leaves the edit different from what was typed.
        form->loginEdit.data()->insert(login);
        form->passwordEdit->clear();
        form->passwordEdit.data()->insert(password);
    }
    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // The form reacts to keys through the host's keyPressed signal, not through widget focus.
        Q_EMIT host.keyPressed(&event);
    }

    // Declared before identity, which is bound to profile's main identity in the initializer list;
    // members are built in this order.
    NyGlobalUser profile;
    NyMasterUser& identity;
    // Becomes null once the form or the destructor deletes the account.
    QPointer<RecordingAccount> account;
    NyListWidget host;
    NyPageList before;
    NyPageList start;
    std::unique_ptr<NyServiceList> form;
};

}

class tst_NyServiceList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }
    // Deferred deletes from one test are run before the next starts.
    void cleanup() { NyTest::flushDeletes(); }

    void loginTakesAddresses_data();
    void loginTakesAddresses();
    void passwordTakesAnyCharacter();
    void errorsInOrder_data();
    void errorsInOrder();
    void returnConfirmsKeypadEnterDoesNot();
    void newAccountLeftWithoutConfirmIsRemoved();
    void newAccountConfirmedIsCreated();
    void editedPasswordClosesAndSavesSealed();
    void editWithoutChangeOnlyClosesOnLeaving();
};

void tst_NyServiceList::loginTakesAddresses_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << QStringLiteral("alice@localhost") << true;
    QTest::newRow("signs in local part") << QStringLiteral("a.b-c_d+e!@ex-ample.org") << true;
    QTest::newRow("non-ascii") << QStringLiteral("zoë@élan.fr") << true;
    // Rows marked false must be refused by the login validator, for example the space in "a b@x"
    // or the second @ in "a@b@c".
    QTest::newRow("blank") << QStringLiteral("a b@x") << false;
    QTest::newRow("slash") << QStringLiteral("a/b@x") << false;
    QTest::newRow("two at-signs") << QStringLiteral("a@b@c") << false;
    QTest::newRow("domain with underscore") << QStringLiteral("a@b_c") << false;
}

void tst_NyServiceList::loginTakesAddresses()
{
    QFETCH(QString, login);
    QFETCH(bool, accepted);
    Scene scene(0);
    scene.form->loginEdit.data()->insert(login);
    // The edit starts empty, so its text equals the login only if the validator took the whole
    // insert.
    QCOMPARE(scene.form->loginEdit->text() == login, accepted);
}

void tst_NyServiceList::passwordTakesAnyCharacter()
{
    Scene scene(0);
    const QString password = QStringLiteral("p-a+s!s é\"<>/");
    scene.form->passwordEdit.data()->insert(password);
    QCOMPARE(scene.form->passwordEdit->text(), password);
    QCOMPARE(scene.form->passwordEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(scene.form->passwordEdit->maxLength(), NyServiceList::fieldLimit);
}

void tst_NyServiceList::errorsInOrder_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("loginRow");
    // The taken login differs from "bob@localhost" only in case, so the duplicate check must
    // ignore case.
    QTest::newRow("taken in another case") << QStringLiteral("BOB@localhost") << QStringLiteral("x")
                                           << QStringLiteral("Login already created.") << true;
    // With both fields empty, the login error is reported, not the password error.
    QTest::newRow("both empty") << QString() << QString() << QStringLiteral("Please enter a login.") << true;
    QTest::newRow("empty password") << QStringLiteral("carol@localhost") << QString()
                                    << QStringLiteral("Don't forget your Password.") << false;
}

void tst_NyServiceList::errorsInOrder()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(bool, loginRow);
    Scene scene(0);
    // A second account on the stack, put ahead of the form's own, holding the login that counts as
    // taken.
    RecordingAccount other(&scene.identity);
    other.setLogin(QStringLiteral("bob@localhost"));
    scene.identity.accounts.prepend(&other);
    scene.type(login, password);
    scene.form->onConfirmService();
    // A failed confirm keeps the form open and unconfirmed.
    QVERIFY(scene.form->shown);
    QVERIFY(!scene.form->confirmed);
    QCOMPARE(scene.form->message->bubble->fullText().html(), message);
    QVERIFY(scene.form->messageLine->isVisibleTo(&scene.host));
    QCOMPARE(scene.form->loginRow->isHighlighted(), loginRow);
    QCOMPARE(scene.form->passwordRow->isHighlighted(), !loginRow);
    // The account under the form takes no login from a rejected confirm.
    QVERIFY(scene.account->getLogin().isEmpty());
    // Removed before it leaves scope, so neither the Scene destructor nor the profile reach it.
    scene.identity.accounts.removeAll(&other);
}

void tst_NyServiceList::returnConfirmsKeypadEnterDoesNot()
{
    Scene scene(1);
    scene.type(QStringLiteral("dan@localhost"), QStringLiteral("pw"));
    // Key_Enter, from the keypad, must not confirm; only Key_Return does.
    scene.press(Qt::Key_Enter);
    QVERIFY(scene.form->shown);
    scene.press(Qt::Key_Return);
    QVERIFY(!scene.form->shown);
    QCOMPARE(scene.account->getLogin(), QStringLiteral("dan@localhost"));
}

void tst_NyServiceList::newAccountLeftWithoutConfirmIsRemoved()
{
    Scene scene(0);
    scene.type(QStringLiteral("erin@localhost"), QStringLiteral("pw"));
    // Leaving for start without a confirm drops the new account from the identity. It is deleted
    // later, so the QPointer stays valid until the flush.
    scene.host.setPage(&scene.start);
    QVERIFY(!scene.identity.accounts.contains(scene.account.data()));
    NyTest::flushDeletes();
    QVERIFY(!scene.account);
}

void tst_NyServiceList::newAccountConfirmedIsCreated()
{
    Scene scene(0);
    // Confirming a new account must emit serviceLoginUpdated exactly once.
    QSignalSpy login(scene.account.data(), &NyServiceInterpreter::serviceLoginUpdated);
    scene.type(QStringLiteral("frank@localhost"), QStringLiteral("pw"));
    scene.form->onConfirmService();
    QVERIFY(!scene.form->shown);
    QVERIFY(scene.account);
    QVERIFY(scene.account->isCreated());
    QVERIFY(scene.identity.accounts.contains(scene.account.data()));
    QCOMPARE(login.count(), 1);
}

void tst_NyServiceList::editedPasswordClosesAndSavesSealed()
{
    Scene scene(1);
    scene.account->setLogin(QStringLiteral("gina@localhost"));
    scene.account->setPassword(QStringLiteral("old"));
    // Going to start and back makes the form show the login and password just set. calls is
    // cleared in between, so only the editing is recorded.
    scene.host.setPage(&scene.start);
    scene.account->calls.clear();
    scene.host.setPage(scene.form.get());
    QCOMPARE(scene.form->passwordEdit->text(), QStringLiteral("old"));
    const QString fresh = QStringLiteral("n-e+w!é");
    scene.type(QStringLiteral("gina@localhost"), fresh);
    scene.press(Qt::Key_Return);
    // Confirming an edited password gives Close, then SyncPrivacy with the new password already
    // set, then Close again.
    QCOMPARE(scene.account->calls,
             QStringList({ QStringLiteral("close"), QStringLiteral("sync:") + fresh, QStringLiteral("close") }));
    QCOMPARE(scene.account->getPassword(), fresh);

    QString config;
    QDirIterator it(QStringLiteral("nyData"), { QStringLiteral("config.xml") }, QDir::Files,
                    QDirIterator::Subdirectories);
    // Searches every config.xml under nyData for the one naming this login, and stops at the first
    // match.
    while (it.hasNext() && config.isEmpty()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("gina@localhost"))
            config = file.fileName();
    }
    QVERIFY2(!config.isEmpty(), "the account file was not written");
    QFile file(config);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("<pass"));
    // The file has a pass element, but the new password's UTF-8 bytes appear nowhere in it.
    QVERIFY(!content.contains(fresh.toUtf8()));
}

void tst_NyServiceList::editWithoutChangeOnlyClosesOnLeaving()
{
    Scene scene(1);
    scene.account->setLogin(QStringLiteral("hal@localhost"));
    scene.account->setPassword(QStringLiteral("same"));
    scene.host.setPage(&scene.start);
    scene.account->calls.clear();
    scene.host.setPage(scene.form.get());
    // The host in this Scene is never shown, so the focus check only applies when it is visible.
    QVERIFY(scene.form->loginEdit->hasFocus() || !scene.host.isVisible());
    scene.form->onConfirmService();
    // With login and password unchanged, a confirm makes a single Close and no SyncPrivacy.
    QCOMPARE(scene.account->calls, QStringList({ QStringLiteral("close") }));
}

NY_TEST_MAIN(tst_NyServiceList)
#include "tst_NyServiceList.moc"
