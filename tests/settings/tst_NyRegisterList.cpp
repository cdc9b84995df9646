// NY_NEEDS_XMPP: new logins are registered on the fixture's server.
// NY_SCREENSHOTS: screenshotsOfTheRegistrationPage
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NySecretBox.h"
#include "core/NyXmlReader.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneManager.h"
#include "settings/NyRegisterList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Upper bound in milliseconds for every retrying wait that depends on the fixture's server or on a
// registration time-out.
constexpr int waitLimit = 15000;

NyClientController* client()
{
    return NyClientController::instance();
}

// An unreadable or missing file yields an empty array, so a "contains" check on it is simply
// false.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray userList()
{
    return readAll(QStringLiteral("nyData/nyUsers/userList.xml"));
}

// "reg" followed by a random 32-bit number in hex, e.g. 0x1a2b gives "reg1a2b", so each run
// registers a login the server does not know yet.
QString freshLogin()
{
    return QStringLiteral("reg%1").arg(QRandomGenerator::global()->generate(), 0, 16);
}


// A left press and release at (3, 3), just inside the widget's top left corner.
void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// A new profile's registration page shown from a start page, itself shown
// from a welcome page, as the start page's "Create my account" does.
struct Scene
{
    // The host's page stack ends welcome, start, register, so going back from the registration
    // page leads to the start page, and success is expected to return to the welcome page.
    Scene()
    {
        profile = client()->addGlobalUser();
        page = profile->registerList;
        host.setPage(&welcome);
        host.setPage(&start);
        host.setPage(page);
        folder = profile->getFolderName();
    }
    // The profile is deleted only if it still exists; tests that leave backwards expect it to be
    // gone already, and the QPointer is then null.
    ~Scene()
    {
        // Left forwards: the test decides what becomes of the profile.
        if (page && page->shown)
            host.setPage(&start);
        if (profile)
            client()->DeleteAccount(profile);
    }

    // Typed one key at a time, as a keyboard does, letters beyond ASCII too.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Each character goes in as a key press and release with key code 0 and the character as
        // text, so the edit's own input filtering applies as it would to typing.
        edit->clear();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &release);
        }
    }
    // The four edits are typed in form order; each one is cleared first.
    void fill(const QString& login, const QString& server, const QString& pass, const QString& retype)
    {
        type(page->loginEdit, login);
        type(page->serverEdit, server);
        type(page->passEdit, pass);
        type(page->rePassEdit, retype);
    }
    // The key press goes through the host's keyPressed signal, the route the page's Return and
    // Enter handling listens on.
    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        Q_EMIT host.keyPressed(&event);
    }
    QString messageText() const { return page->message->bubble->fullText().html(); }
    // Empty when the page has no status text widget, e.g. before any registration was started.
    QString statusText() const { return page->statusText ? page->statusText->getText() : QString(); }
    // Not the negation of formHidden(): the address row is left out here because it is hidden
    // whenever the server edit is empty.
    bool formShown() const
    {
        return !page->loginRow->isHidden() && !page->serverRow->isHidden() && !page->passRow->isHidden()
            && !page->rePassRow->isHidden() && !page->accountHeader->isHidden() && !page->passHeader->isHidden()
            && !page->advancedSection->isHidden();
    }
    bool formHidden() const
    {
        return page->loginRow->isHidden() && page->serverRow->isHidden() && page->passRow->isHidden()
            && page->rePassRow->isHidden() && page->accountHeader->isHidden() && page->passHeader->isHidden()
            && page->advancedSection->isHidden() && page->addressRow->isHidden();
    }
    // -1 once the profile is gone, so it never equals a real count.
    int accounts() const { return profile ? int(profile->mainMasterUser->accounts.size()) : -1; }

    QPointer<NyGlobalUser> profile;
    QPointer<NyRegisterList> page;
    QString folder;
    NyListWidget host;
    NyPageList welcome;
    NyPageList start;
};

}

class tst_NyRegisterList : public QObject
{
    Q_OBJECT

    // Where new library accounts connect: the fixture's server unless a
    // test points them elsewhere on loopback.
    int routePort = 0;
    // The register requests sent for the accounts of the running test.
    QVector<uint> registerRequests;

private Q_SLOTS:
    // rlalice and rlbob are registered on the fixture's server up front so that registering them
    // again is refused; the settings object is scoped so the default server is written before any
    // page reads it.
    void initTestCase()
    {
        for (const char* user : { "rlalice", "rlbob" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        {
            QSettings settings(QStringLiteral("nyData/nyConfig.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("register/defaultServer"), QStringLiteral("localhost"));
        }
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
        NyBridgeTest::registerMetaTypes();
        NyServiceTest::startAccountsAndViews();
        // The library account exists once addXmpp has been handled in the
        // library thread; it is pointed at loopback before the register
        // request that follows it.
        connect(OrvaneManager::instance(), &OrvaneManager::addXmpp, this,
                [this](uint id, QString, QString) { NyBridgeTest::useFixtureServer(id, routePort); });
        // The handler runs when each new library account is added and reads routePort at that
        // moment, so a test must set routePort before the click that starts registering.
        connect(OrvaneManager::instance(), &NyServiceManager::registerAccount, this,
                [this](uint id) { registerRequests.append(id); });
    }
    void init()
    {
        // Language 0 is the one the expected English messages belong to; routePort goes back to
        // the fixture's server for tests that do not override it.
        NyGlobalController::instance()->setLanguageIndex(0);
        routePort = NyTest::xmppPort();
        registerRequests.clear();
    }
    void cleanup()
    {
        // Deleted from the last profile back, until the client holds none.
        while (!client()->globalUsers.isEmpty())
            client()->DeleteAccount(client()->globalUsers.last());
        NyTest::flushDeletes();
    }

    void defaultServerIsASetting_data();
    void defaultServerIsASetting();
    void inputLimits_data();
    void inputLimits();
    void formChecks_data();
    void formChecks();
    void addressFollowsLoginAndServer();
    void successKeepsTheProfileAndItsSealedAccount();
    void takenLoginFailsUntilModified();
    void silentServerTimesOutOrIsCancelled_data();
    void silentServerTimesOutOrIsCancelled();
    void refusingServerIsAskedThreeTimes();
    void leavingBackwardsDeletesTheProfile_data();
    void leavingBackwardsDeletesTheProfile();
    void languageChangeRebuildsWithTheEntries();
    void screenshotsOfTheRegistrationPage();
};

// taken says whether the setting must come back unchanged; empty, path-like, address-like and
// over-long values must be replaced.
void tst_NyRegisterList::defaultServerIsASetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("taken");
    QTest::newRow("domain") << QStringLiteral("localhost") << true;
    QTest::newRow("beyond ASCII") << QStringLiteral("münchen.example") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("path") << QStringLiteral("../etc") << false;
    QTest::newRow("address") << QStringLiteral("rlbob@localhost") << false;
    QTest::newRow("too long") << QString(NyRegisterList::fieldLimit + 1, QLatin1Char('a')) << false;
}

// The setting is put back to localhost in its own scope before the Scene is built, so the page
// reads the restored value.
void tst_NyRegisterList::defaultServerIsASetting()
{
    QFETCH(QString, setting);
    QFETCH(bool, taken);
    const QString key = QStringLiteral("register/defaultServer");
    {
        QSettings settings(QStringLiteral("nyData/nyConfig.ini"), QSettings::IniFormat);
        settings.setValue(key, setting);
    }
    const QString server = NyRegisterList::defaultServer();
    {
        QSettings settings(QStringLiteral("nyData/nyConfig.ini"), QSettings::IniFormat);
        settings.setValue(key, QStringLiteral("localhost"));
    }
    if (taken) {
        QCOMPARE(server, setting);
    } else {
        // A replaced value is some non-empty server name without a slash or at-sign.
        QVERIFY(!server.isEmpty());
        QVERIFY(server != setting);
        QVERIFY(!server.contains(QLatin1Char('/')) && !server.contains(QLatin1Char('@')));
    }
    // A new profile's page offers the setting in its server edit.
    Scene scene;
    QCOMPARE(scene.page->serverEdit->text(), QStringLiteral("localhost"));
}

void tst_NyRegisterList::inputLimits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // 250 characters exceed fieldLimit, so the length rows expect exactly fieldLimit characters
    // kept.
    const QString longText(250, QLatin1Char('a'));
    const QString limit(NyRegisterList::fieldLimit, QLatin1Char('a'));
    QTest::newRow("login: no at-sign") << "login" << "ann@x" << "annx";
    QTest::newRow("login: no blank or address sign") << "login" << "a b\"c&d'e/f:g<h>i" << "abcdefghi";
    QTest::newRow("login: other signs and letters") << "login" << "zoë.k-1_+!" << "zoë.k-1_+!";
    QTest::newRow("login: length") << "login" << longText << limit;
    QTest::newRow("server: domain signs") << "server" << "my_host@x.org 1" << "myhostx.org1";
    QTest::newRow("server: beyond ASCII") << "server" << "münchen-1.de" << "münchen-1.de";
    QTest::newRow("server: length") << "server" << longText << limit;
    QTest::newRow("pass: any character") << "pass" << "p@ss w:rd\"é<>/&'" << "p@ss w:rd\"é<>/&'";
    QTest::newRow("pass: length") << "pass" << longText << limit;
    QTest::newRow("retype: any character") << "retype" << "p@ss w:rd" << "p@ss w:rd";
    QTest::newRow("retype: length") << "retype" << longText << limit;
}

void tst_NyRegisterList::inputLimits()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Scene scene;
    QLineEdit* target = edit == QLatin1String("login") ? scene.page->loginEdit.data()
        : edit == QLatin1String("server")              ? scene.page->serverEdit.data()
        : edit == QLatin1String("pass")                ? scene.page->passEdit.data()
                                                       : scene.page->rePassEdit.data();
    // The edit is picked by the row's name; anything not login, server or pass is the retype edit.
    Scene::type(target, typed);
    QCOMPARE(target->text(), kept);
    // What is typed reaches the model at once.
    if (edit == QLatin1String("login")) {
        QCOMPARE(scene.profile->login, kept);
        QCOMPARE(scene.profile->mainMasterUser->getNick(), kept);
    } else if (edit == QLatin1String("server")) {
        QCOMPARE(scene.page->server, kept);
    } else if (edit == QLatin1String("pass")) {
        QCOMPARE(scene.profile->pass, kept);
        QCOMPARE(target->echoMode(), QLineEdit::Password);
    } else {
        QCOMPARE(scene.page->retypedPass, kept);
        QCOMPARE(target->echoMode(), QLineEdit::Password);
    }
}

void tst_NyRegisterList::formChecks_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("retype");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("selected");
    // Checks run in order login, server, pass, retype, then equality, and stop at the first
    // failure; the comparison is case-sensitive ("pw" against "Pw" differs).
    QTest::newRow("all empty") << "" << "" << "" << "" << "Please enter a login." << QStringList { "login" };
    QTest::newRow("no server") << "ann" << "" << "pw" << "pw" << "Please enter a server." << QStringList { "server" };
    QTest::newRow("no pass") << "ann" << "localhost" << "" << "pw" << "Please enter a pass." << QStringList { "pass" };
    QTest::newRow("no retype") << "ann" << "localhost" << "pw" << ""
                               << "Please retype your pass." << QStringList { "retype" };
    QTest::newRow("differs in case") << "ann" << "localhost" << "pw" << "Pw"
                                     << "Password differs." << QStringList { "pass", "retype" };
}

void tst_NyRegisterList::formChecks()
{
    QFETCH(QString, login);
    QFETCH(QString, server);
    QFETCH(QString, pass);
    QFETCH(QString, retype);
    QFETCH(QString, message);
    QFETCH(QStringList, selected);
    Scene scene;
    // The keypad's Enter does not register; Return does.
    scene.press(Qt::Key_Enter);
    QVERIFY(scene.page->messageLine->isHidden());
    // An earlier failure selects other rows; the next check starts afresh.
    scene.fill(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("a"), QStringLiteral("b"));
    scene.press(Qt::Key_Return);
    QVERIFY(scene.page->passRow->isSelected() && scene.page->rePassRow->isSelected());

    scene.fill(login, server, pass, retype);
    click(*scene.page->registerButton);
    QVERIFY(scene.page->shown);
    QVERIFY(!scene.page->messageLine->isHidden());
    QCOMPARE(scene.messageText(), message);
    QCOMPARE(scene.page->loginRow->isSelected(), selected.contains(QLatin1String("login")));
    QCOMPARE(scene.page->serverRow->isSelected(), selected.contains(QLatin1String("server")));
    QCOMPARE(scene.page->passRow->isSelected(), selected.contains(QLatin1String("pass")));
    QCOMPARE(scene.page->rePassRow->isSelected(), selected.contains(QLatin1String("retype")));
    // Nothing is created and nothing is asked of the server.
    QVERIFY(scene.formShown());
    QCOMPARE(scene.accounts(), 0);
    QVERIFY(registerRequests.isEmpty());
}

void tst_NyRegisterList::addressFollowsLoginAndServer()
{
    Scene scene;
    // The address row starts hidden although the server edit already holds localhost; it appears
    // on the first edit and hides again only when the server edit is emptied.
    QVERIFY(scene.page->addressRow->isHidden());
    Scene::type(scene.page->loginEdit, QStringLiteral("ann"));
    QVERIFY(!scene.page->addressRow->isHidden());
    QCOMPARE(scene.page->addressText->getText(), QStringLiteral("ann@localhost"));
    scene.page->loginEdit->clear();
    QCOMPARE(scene.page->addressText->getText(), QStringLiteral("@localhost"));
    QVERIFY(!scene.page->addressRow->isHidden());
    scene.page->serverEdit->clear();
    QVERIFY(scene.page->addressRow->isHidden());
}

void tst_NyRegisterList::successKeepsTheProfileAndItsSealedAccount()
{
    Scene scene;
    const QString login = freshLogin();
    const QString address = login + QStringLiteral("@localhost");
    const QString pass = QStringLiteral("S3cret w0rd-é");
    scene.fill(login, QStringLiteral("localhost"), pass, pass);
    click(*scene.page->registerButton);

    // Registering: the form gives way to the status, Return is ignored and
    // the page cannot be left with the header's buttons.
    QCOMPARE(scene.page->statusTitle->getText(), address);
    QCOMPARE(scene.statusText(), QStringLiteral("Registering..."));
    QVERIFY(scene.formHidden());
    QVERIFY(!scene.page->animationLine->isHidden());
    QVERIFY(!scene.page->leftButton->isHidden());
    QCOMPARE(scene.page->leftButton->textWidget->getText(), QStringLiteral("Cancel"));
    QVERIFY(scene.page->registerButton->isHidden());
    QVERIFY(scene.page->header->previousButton->isHidden());
    QCOMPARE(scene.profile->login, address);
    // Return is ignored while registering, so still only one register request.
    scene.press(Qt::Key_Return);
    QCOMPARE(registerRequests.size(), 1);

    // Success goes back past the start page to the welcome page.
    QTRY_VERIFY_WITH_TIMEOUT(scene.welcome.shown, waitLimit);
    QVERIFY(!scene.page->shown);
    QVERIFY(scene.profile);
    QVERIFY(scene.profile->loaded);
    QVERIFY(scene.profile->isNew);
    QVERIFY(scene.profile->mainMasterUser->saved);
    QVERIFY(userList().contains(scene.folder.toUtf8()));
    QCOMPARE(scene.accounts(), 1);
    NyServiceInterpreter* account = scene.profile->mainMasterUser->accounts.first();
    QCOMPARE(account->getLogin(), address);
    QVERIFY(account->isEnabled());
    QVERIFY(account->isCreated());

    // On disk the pass is sealed, in the profile and in the account.
    const QString profileFolder = QStringLiteral("nyData/nyUsers/") + scene.folder;
    // No file under the profile folder holds the pass in clear.
    QVERIFY(NyBridgeTest::filesContaining(profileFolder, pass.toUtf8()).isEmpty());
    const QStringList configs = NyBridgeTest::filesContaining(profileFolder, address.toUtf8());
    QString config;
    // Among the files holding the address, the account's config.xml is the one whose pass is
    // checked.
    for (const QString& file : configs)
        if (file.endsWith(QLatin1String("/config.xml")))
            config = file;
    QVERIFY2(!config.isEmpty(), qPrintable(configs.join(QLatin1Char(' '))));
    {
        NyXmlReader reader(config);
        QVERIFY(NySecretBox::isToken(reader.getValue(QStringLiteral("pass"))));
    }
    {
        NyXmlReader reader(profileFolder + QStringLiteral("/globalUser.xml"));
        QVERIFY(NySecretBox::isToken(reader.getValue(QStringLiteral("pass"))));
    }

    // The server knows the new login with that password.
    account->Connect();
    QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), waitLimit);
    account->Disconnect();
    QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), waitLimit);
}

void tst_NyRegisterList::takenLoginFailsUntilModified()
{
    Scene scene;
    scene.fill(QStringLiteral("rlalice"), QStringLiteral("localhost"), QStringLiteral("notalicepw"),
               QStringLiteral("notalicepw"));
    scene.press(Qt::Key_Return);
    QCOMPARE(scene.statusText(), QStringLiteral("Registering..."));
    // rlalice is already on the server, so the request fails and the red status with "Modify
    // account" replaces the animation.
    QTRY_COMPARE_WITH_TIMEOUT(scene.statusText(), QStringLiteral("Registration failed"), waitLimit);
    QCOMPARE(scene.page->statusText->getColor(), QColor(255, 0, 0));
    QCOMPARE(scene.page->leftButton->textWidget->getText(), QStringLiteral("Modify account"));
    QVERIFY(!scene.page->leftButton->isHidden());
    QVERIFY(scene.page->registerButton->isHidden());
    QVERIFY(scene.page->animationLine->isHidden());
    QVERIFY(scene.formHidden());
    // The failed account is removed through deferred deletion, hence the flush before counting.
    NyTest::flushDeletes();
    QCOMPARE(scene.accounts(), 0);
    QCOMPARE(scene.profile->login, QStringLiteral("rlalice@localhost"));
    QCOMPARE(scene.profile->pass, QStringLiteral("notalicepw"));

    // Return tries again with the same entries, without the form.
    scene.press(Qt::Key_Return);
    QCOMPARE(scene.statusText(), QStringLiteral("Registering..."));
    QVERIFY(scene.formHidden());
    QTRY_COMPARE_WITH_TIMEOUT(scene.statusText(), QStringLiteral("Registration failed"), waitLimit);
    QCOMPARE(registerRequests.size(), 2);

    click(*scene.page->leftButton);
    QVERIFY(scene.formShown());
    QVERIFY(!scene.page->addressRow->isHidden());
    // The form shows the login part only, while the profile keeps the full address.
    QCOMPARE(scene.page->loginEdit->text(), QStringLiteral("rlalice"));
    QVERIFY(scene.page->statusLine->isHidden());
    QVERIFY(scene.page->statusTitleLine->isHidden());
    QVERIFY(scene.page->leftButton->isHidden());
    QVERIFY(!scene.page->registerButton->isHidden());
    QVERIFY(!scene.page->header->previousButton->isHidden());
    QVERIFY(scene.page->shown);
}

void tst_NyRegisterList::silentServerTimesOutOrIsCancelled_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("waited for") << false;
    QTest::newRow("cancelled") << true;
}

// A server that takes the connection and never says a word.
void tst_NyRegisterList::silentServerTimesOutOrIsCancelled()
{
    QFETCH(bool, cancel);
    // Accepts the connection at the socket level and never reads or answers, so registration can
    // only end by time-out or Cancel.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    routePort = silent.serverPort();
    Scene scene;
    QCOMPARE(scene.page->registerLimit, 20000);
    // Shortened from the default 20000 ms to 1500 ms to keep the test short.
    scene.page->registerLimit = 1500;
    scene.fill(freshLogin(), QStringLiteral("localhost"), QStringLiteral("pw"), QStringLiteral("pw"));
    QElapsedTimer clock;
    clock.start();
    click(*scene.page->registerButton);
    QVERIFY(scene.page->registerTimer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), waitLimit);
    QCOMPARE(scene.accounts(), 1);
    if (cancel) {
        click(*scene.page->leftButton);
        QVERIFY(scene.formShown());
        QVERIFY(!scene.page->registerTimer.isActive());
        // Waiting past the limit after Cancel shows no status, so the stopped timer cannot fire.
        QTest::qWait(scene.page->registerLimit + 500);
        QVERIFY(scene.page->statusLine->isHidden());
        QVERIFY(!scene.page->registerButton->isHidden());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(scene.statusText(), QStringLiteral("Server timeout"), waitLimit);
        // Not at once: after the limit, which a coarse timer may reach up
        // to a twentieth early.
        QVERIFY(clock.elapsed() >= scene.page->registerLimit - scene.page->registerLimit / 20);
        QCOMPARE(scene.page->leftButton->textWidget->getText(), QStringLiteral("Modify account"));
    }
    NyTest::flushDeletes();
    // Either way the account is removed after deferred deletes, and there was exactly one register
    // request.
    QCOMPARE(scene.accounts(), 0);
    QVERIFY(!scene.page->account);
    QCOMPARE(registerRequests.size(), 1);
}

// The fixture's server serves no client of the component silent.localhost:
// each attempt ends disconnected, and the third ends the registration.
void tst_NyRegisterList::refusingServerIsAskedThreeTimes()
{
    Scene scene;
    scene.fill(freshLogin(), QStringLiteral("silent.localhost"), QStringLiteral("pw"), QStringLiteral("pw"));
    click(*scene.page->registerButton);
    QTRY_COMPARE_WITH_TIMEOUT(scene.statusText(), QStringLiteral("Cannot connect to server"), waitLimit);
    // The same account, with the same id at the first and third request, is asked three times
    // before the registration ends.
    QCOMPARE(registerRequests.size(), 3);
    QCOMPARE(registerRequests.at(0), registerRequests.at(2));
    QCOMPARE(scene.page->leftButton->textWidget->getText(), QStringLiteral("Modify account"));
    QVERIFY(!scene.page->registerTimer.isActive());
    NyTest::flushDeletes();
    QCOMPARE(scene.accounts(), 0);
    // Half a second later there is still no fourth request.
    QTest::qWait(500);
    QCOMPARE(registerRequests.size(), 3);
}

void tst_NyRegisterList::leavingBackwardsDeletesTheProfile_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("before registering") << "nothing";
    QTest::newRow("after a refused registration") << "refused";
    // The server said yes, but the connection did not end within the limit:
    // the account went with the time-out, so nothing is left to keep.
    QTest::newRow("after a time-out that followed the server's yes") << "late yes";
}

void tst_NyRegisterList::leavingBackwardsDeletesTheProfile()
{
    QFETCH(QString, before);
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // A silent server is set up in every row, but only the "late yes" row routes new accounts to
    // it.
    if (before == QLatin1String("late yes"))
        routePort = silent.serverPort();
    Scene scene;
    scene.fill(before == QLatin1String("refused") ? QStringLiteral("rlbob") : freshLogin(), QStringLiteral("localhost"),
               QStringLiteral("pw"), QStringLiteral("pw"));
    if (before == QLatin1String("refused")) {
        click(*scene.page->registerButton);
        QTRY_COMPARE_WITH_TIMEOUT(scene.statusText(), QStringLiteral("Registration failed"), waitLimit);
        click(*scene.page->leftButton);
    } else if (before == QLatin1String("late yes")) {
        click(*scene.page->registerButton);
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), waitLimit);
        // The silent server never answers, so the server's yes is emitted by hand and the time-out
        // is then forced at once.
        Q_EMIT scene.page->account->serviceNotified(SERVICE_REGISTERED, QString());
        QVERIFY(scene.page->registered);
        QVERIFY(scene.page->shown);
        scene.page->onRegisterTimeout();
        QCOMPARE(scene.statusText(), QStringLiteral("Server timeout"));
        click(*scene.page->leftButton);
    }
    const QString path = QStringLiteral("nyData/nyUsers/") + scene.folder;
    QVERIFY(QDir(path).exists());
    // Leaving backwards from any of these states deletes the profile, its page, its folder and its
    // entry in the user list.
    scene.page->header->onPreviousClick();
    QVERIFY(scene.start.shown);
    NyTest::flushDeletes();
    QVERIFY(!scene.profile);
    QVERIFY(!scene.page);
    QVERIFY(!QDir(path).exists());
    QVERIFY(!userList().contains(scene.folder.toUtf8()));
    QVERIFY(client()->globalUsers.isEmpty());
}

void tst_NyRegisterList::languageChangeRebuildsWithTheEntries()
{
    Scene scene;
    scene.fill(QStringLiteral("fay"), QStringLiteral("localhost"), QStringLiteral("pw-1"), QStringLiteral("pw-2"));
    // Changing the language rebuilds the page in French while keeping every entry and the derived
    // address.
    NyGlobalController::instance()->setLanguageIndex(1);
    QVERIFY(scene.page->shown);
    QCOMPARE(scene.page->loginRow->text->getText(), QStringLiteral("Identifiant :"));
    QCOMPARE(scene.page->loginEdit->text(), QStringLiteral("fay"));
    QCOMPARE(scene.page->serverEdit->text(), QStringLiteral("localhost"));
    QCOMPARE(scene.page->passEdit->text(), QStringLiteral("pw-1"));
    QCOMPARE(scene.page->rePassEdit->text(), QStringLiteral("pw-2"));
    QCOMPARE(scene.page->addressText->getText(), QStringLiteral("fay@localhost"));
    QCOMPARE(scene.profile->languageIndex, 1);
    click(*scene.page->registerButton);
    // The still-differing passes now give the French message, and the profile survives the
    // rebuild.
    QCOMPARE(scene.messageText(), QStringLiteral("Les mots de passe diffèrent."));
    QVERIFY(scene.profile);
}

// The form with a message, a registration under way (with a server that
// never answers) and its failure.
void tst_NyRegisterList::screenshotsOfTheRegistrationPage()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    routePort = silent.serverPort();
    Scene scene;
    // A fixed host size so the screenshots keep the same frame.
    scene.host.resize(280, 620);
    scene.fill(QStringLiteral("ann"), QStringLiteral("localhost"), QStringLiteral("pw"), QStringLiteral("pv"));
    click(*scene.page->registerButton);
    QCOMPARE(scene.messageText(), QStringLiteral("Password differs."));
    QVERIFY(NyTest::saveScreenshot(scene.host, QStringLiteral("register-form")));
    Scene::type(scene.page->rePassEdit, QStringLiteral("pw"));
    click(*scene.page->registerButton);
    QVERIFY(NyTest::saveScreenshot(scene.host, QStringLiteral("register-registering")));
    QCOMPARE(scene.statusText(), QStringLiteral("Registering..."));
    // The time-out is forced rather than waited for, since the silent server would otherwise hold
    // the page in the registering state until registerLimit.
    scene.page->onRegisterTimeout();
    QCOMPARE(scene.statusText(), QStringLiteral("Server timeout"));
    QVERIFY(NyTest::saveScreenshot(scene.host, QStringLiteral("register-failed")));
}

NY_TEST_MAIN(tst_NyRegisterList)
#include "tst_NyRegisterList.moc"
