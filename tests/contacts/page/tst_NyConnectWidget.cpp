#include "NyContactPageSupport.h"
#include "NyModelFixture.h"
#include "NyPaintedInk.h"
#include "NyTestSupport.h"
#include "NyThemeTables.h"

#include "contacts/page/NyConnectWidget.h"
#include "model/NyMasterUser.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyAnimationWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QTest>

using namespace NyContactPageTest;

namespace {

// The strip in a shown window, as the account's list holds it.
struct Strip {
    NyMasterUser identity{ nullptr };
    DrivenAccount account{ &identity, QStringLiteral("me@localhost") };
    NySettableColumnWidget window;
    NyConnectWidget* strip;

    explicit Strip(serviceStatus start)
    {
        account.setStatus(start);
        strip = new NyConnectWidget(&account, nullptr);
        window.addWidget(strip);
        window.resize(300, 60);
        window.show();
    }
    QString text() const { return strip->getStateText()->getText(); }
    QString button() const { return strip->getButton()->textWidget->getText(); }
};

}

class tst_NyConnectWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    void cleanup() { NyTest::flushDeletes(); }

    // Each state's look, whether the strip is made in it or reaches it.
    void looks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("buttonShown");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("animationShown");
        QTest::addColumn<bool>("stripShown");
        QTest::newRow("disconnected") << 0 << "Disconnected" << true << "Connect" << false << true;
        QTest::newRow("disconnecting") << 1 << "Disconnecting..." << false << QString() << false << true;
        QTest::newRow("connecting") << 2 << "Connecting..." << true << "Cancel" << true << true;
        QTest::newRow("connected") << 3 << "Connected" << false << QString() << false << false;
    }

    void looks()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(bool, buttonShown);
        QFETCH(QString, button);
        QFETCH(bool, animationShown);
        QFETCH(bool, stripShown);
        for (const bool reached : { false, true }) {
            // Made in the state, or made disconnected (or connected, to
            // reach disconnected) and moved into it.
            const serviceStatus other = state == 0 ? SERVICE_CONNECTED : SERVICE_DISCONNECTED;
            Strip made(reached ? other : serviceStatus(state));
            if (reached)
                made.account.setStatus(serviceStatus(state));
            QCOMPARE(made.text(), text);
            QCOMPARE(made.strip->isVisible(), stripShown);
            if (!stripShown)
                continue;
            QCOMPARE(made.strip->getButton()->isVisible(), buttonShown);
            if (buttonShown)
                QCOMPARE(made.button(), button);
            QCOMPARE(made.strip->getAnimation()->isVisible(), animationShown);
        }
    }

    // A strip made for a connected account is hidden at once, and shows
    // "Disconnected" with "Connect" when the account later drops.
    void connectedThenDropped()
    {
        Strip made(SERVICE_CONNECTED);
        QVERIFY(!made.strip->isVisible());
        made.account.setStatus(SERVICE_DISCONNECTED);
        QVERIFY(made.strip->isVisible());
        QCOMPARE(made.text(), QStringLiteral("Disconnected"));
        QCOMPARE(made.button(), QStringLiteral("Connect"));
        QVERIFY(made.strip->getButton()->isVisible());
    }

    // "Connect" connects before the account is marked enabled; "Cancel"
    // disconnects, then clears the flag; the strip follows the states.
    void buttonActsInOrder()
    {
        Strip made(SERVICE_DISCONNECTED);
        QVERIFY(!made.account.isEnabled());
        QTest::mouseClick(made.strip->getButton(), Qt::LeftButton);
        QCOMPARE(made.account.calls, QStringList { "connect enabled=0" });
        QVERIFY(made.account.isEnabled());
        QCOMPARE(made.text(), QStringLiteral("Connecting..."));
        QCOMPARE(made.button(), QStringLiteral("Cancel"));
        QVERIFY(made.strip->getAnimation()->isVisible());

        QTest::mouseClick(made.strip->getButton(), Qt::LeftButton);
        QCOMPARE(made.account.calls, (QStringList { "connect enabled=0", "disconnect enabled=1" }));
        QVERIFY(!made.account.isEnabled());
        QCOMPARE(made.text(), QStringLiteral("Disconnecting..."));
        QVERIFY(!made.strip->getButton()->isVisible());
        made.account.setStatus(SERVICE_DISCONNECTED);
        QCOMPARE(made.button(), QStringLiteral("Connect"));
    }

    // In the states without a button, and with a state out of range, a
    // press does nothing and the look stays.
    void pressesOutsideTheTwoStatesDoNothing()
    {
        for (const serviceStatus state : { SERVICE_DISCONNECTING, SERVICE_CONNECTED }) {
            Strip made(state);
            made.account.setEnabled(true);
            made.strip->onButtonClicked();
            QVERIFY(made.account.calls.isEmpty());
            QVERIFY(made.account.isEnabled());
        }
        Strip made(SERVICE_CONNECTING);
        made.strip->onServiceUpdated(serviceStatus(7));
        QCOMPARE(made.text(), QStringLiteral("Connecting..."));
        QCOMPARE(made.button(), QStringLiteral("Cancel"));
        QVERIFY(made.strip->isVisible());
    }

    // The button's label reads on the button in every theme, at rest and
    // under the pointer, read from the strip painted on the page: the
    // highlight takes the face away from the label, a light label's too.
    void buttonReadsInEveryTheme_data()
    {
        NyThemeTables::addThemeRows(true);
    }

    void buttonReadsInEveryTheme()
    {
        QFETCH(QString, theme);
        QFETCH(bool, hovered);
        const NyThemeTables::AppliedTheme applied(theme);
        Strip made(SERVICE_DISCONNECTED);
        NyThemeTables::fillAsThePage(made.window);
        NyButtonWidget* button = made.strip->getButton();
        if (hovered)
            NyTest::enter(*button);
        QCOMPARE(button->hover, hovered);
        const QImage shot = made.window.grab().toImage();
        shot.save(NyTest::outputFolder()
                  + QStringLiteral("/connectStrip-%1%2.png").arg(theme, hovered ? QStringLiteral("-hovered") : QString()));
        // Inside the button's edge.
        const QRect face(button->mapTo(&made.window, QPoint(2, 2)), button->size() - QSize(4, 4));
        const NyPaintedInk label = NyPaintedInk::of(shot, face);
        QVERIFY2(label.contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                       .arg(label.ink.name(), label.background.name())
                                                       .arg(label.contrast, 0, 'f', 2)));
    }

    // The strip keeps no account that is gone.
    void accountGoneFirst()
    {
        NySettableColumnWidget window;
        auto* account = new DrivenAccount(nullptr, QStringLiteral("me@localhost"));
        auto* strip = new NyConnectWidget(account, nullptr);
        window.addWidget(strip);
        window.show();
        delete account;
        strip->onButtonClicked();
        QVERIFY(!strip->getAccount());
    }
};

NY_TEST_MAIN(tst_NyConnectWidget)
#include "tst_NyConnectWidget.moc"
