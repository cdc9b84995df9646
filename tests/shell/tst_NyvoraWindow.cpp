#include "NyTestSupport.h"

#include "look/NyDisableWidget.h"
#include "look/NyStyle.h"
#include "shell/NyvoraWindow.h"

#include <QPointer>
#include <QtTest>

// The window's disable step lays the veil below the title band; enable
// removes it at once.
class tst_NyvoraWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void disableLaysTheVeilBelowTheTitleBand()
    {
        NyvoraWindow window;
        window.resize(200, 300);
        auto* content = new QWidget(&window);
        content->setGeometry(0, 0, 200, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.Disable();
        QPointer<NyDisableWidget> veil = window.getVeil();
        QVERIFY(veil);
        QCOMPARE(veil->geometry(), QRect(1, 25, 198, 274));
        QVERIFY(veil->isVisible());
        // Above the content, not over the title band.
        QCOMPARE(window.childAt(100, 150), veil.data());
        QCOMPARE(window.childAt(100, 10), content);

        window.Disable();
        QCOMPARE(window.getVeil(), veil.data());

        window.Enable();
        QVERIFY(!window.getVeil());
        QVERIFY(veil.isNull());
        QCOMPARE(window.childAt(100, 150), content);
        window.Enable();
        QVERIFY(!window.getVeil());
    }
};

NY_TEST_MAIN(tst_NyvoraWindow)
#include "tst_NyvoraWindow.moc"
