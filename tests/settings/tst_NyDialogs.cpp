/*
 * Tests how dialog layers replace one another: creating a scripted dialogs object makes it the
 * instance, its queued answers are returned and an empty queue reads as a cancel, and once it is
 * destroyed the previous instance answers again.
 */
#include "NyScriptedDialogs.h"
#include "NyTestSupport.h"

#include "settings/NyDialogs.h"

#include <QTest>

#include <memory>

class tst_NyDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anInstalledLayerAnswersUntilItGoes()
    {
        // The instance before any scripted layer exists; every check below compares against it.
        NyDialogs* qtDialogs = NyDialogs::instance();
        QVERIFY(qtDialogs);
        {
            NyScriptedDialogs scripted;
            QCOMPARE(NyDialogs::instance(), &scripted);
            scripted.files << QStringLiteral("a.png");
            QCOMPARE(NyDialogs::instance()->getOpenFileName(QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("f")),
                     QStringLiteral("a.png"));
            // Nothing scripted is a cancel.
            QVERIFY(NyDialogs::instance()->getOpenFileName(QString(), QString(), QString()).isEmpty());
            QVERIFY(!NyDialogs::instance()->getColor(Qt::red).isValid());
            bool ok = true;
            QCOMPARE(NyDialogs::instance()->getFont(&ok, QFont(QStringLiteral("Arial"))).family(),
                     QStringLiteral("Arial"));
            QVERIFY(!ok);
        }
        // A layer that goes takes itself out.
        QCOMPARE(NyDialogs::instance(), qtDialogs);
        auto other = std::make_unique<NyScriptedDialogs>();
        // Installing null leaves the earlier instance in place, even while another scripted layer
        // exists.
        NyDialogs::install(nullptr);
        QCOMPARE(NyDialogs::instance(), qtDialogs);
    }
};

NY_TEST_MAIN(tst_NyDialogs)
#include "tst_NyDialogs.moc"
