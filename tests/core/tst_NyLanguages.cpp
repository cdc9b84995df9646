/*
 * Checks the global controller's language handling against the real translation files. It covers
 * loading the two translators, switching between them by index, and the languageChanged signal. It
 * also checks the translated language names and which translator QCoreApplication has installed,
 * plus the language chooser's names and flag pictures. The controller is a shared singleton, so
 * each test first resets it with clearTranslatorVector and loadTranslators, through startUp where
 * French should be active, rather than relying on what an earlier test left behind.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "core/NyLanguageController.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class tst_NyLanguages : public QObject
{
    Q_OBJECT

    NyGlobalController* controller = nullptr;

    // Start step 5 as the program runs it.
    void startUp()
    {
        // Clearing first gives every test the same starting point whatever the previous test
        // installed; index 1 is French, as frenchAfterStartUp confirms.
        controller->clearTranslatorVector();
        controller->loadTranslators();
        controller->setLanguageIndex(1);
    }

    // Whether this very translator is installed in the application.
    static bool installed(QTranslator* translator)
    {
        // removeTranslator fails only when the translator is not installed, so the probe itself
        // gives the answer; reinstalling puts it back so the check leaves the application as it
        // found it.
        if (!QCoreApplication::removeTranslator(translator))
            return false;
        QCoreApplication::installTranslator(translator);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        controller = NyGlobalController::instance();
    }

    void beforeAnyLanguageTheNamesAreTheSourceTexts()
    {
        controller->clearTranslatorVector();
        // -1 means no language is chosen, and loading the translators must not choose one.
        QCOMPARE(controller->getLanguageIndex(), -1);
        controller->loadTranslators();
        QCOMPARE(controller->translators.size(), 2);
        QVERIFY(!controller->translators[0]->isEmpty());
        QVERIFY(!controller->translators[1]->isEmpty());
        QCOMPARE(controller->getLanguageIndex(), -1);
        // With no translator installed the names are still the untranslated source texts.
        QCOMPARE(controller->languageNames, (QVector<QString>{ "English", "French" }));
    }

    void frenchAfterStartUp()
    {
        startUp();
        QCOMPARE(controller->getLanguageIndex(), 1);
        QCOMPARE(controller->currentTranslator, controller->translators[1]);
        QCOMPARE(controller->languageNames, (QVector<QString>{ QStringLiteral("Anglais"), QStringLiteral("Français") }));
        // A direct lookup proves the French translator is installed in the application, not merely
        // held by the controller.
        QCOMPARE(QCoreApplication::translate("NyGlobalController", "English"), QStringLiteral("Anglais"));
    }

    void switching_data()
    {
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("signals");
        QTest::addColumn<int>("finalIndex");
        QTest::addColumn<QString>("englishName");

        // Each row starts from French, index 1. Choosing the current language again emits nothing,
        // and each real change emits once, so 0 then 1 emits twice while 0 twice emits only once.
        QTest::newRow("the installed one again") << QList<int>{ 1 } << 0 << 1 << QStringLiteral("Anglais");
        QTest::newRow("to English") << QList<int>{ 0 } << 1 << 0 << QStringLiteral("English");
        QTest::newRow("to English and back") << QList<int>{ 0, 1 } << 2 << 1 << QStringLiteral("Anglais");
        QTest::newRow("English twice") << QList<int>{ 0, 0 } << 1 << 0 << QStringLiteral("English");
        // 2, -1 and 99 all lie outside the two translators and are ignored: no signal, and French
        // stays.
        QTest::newRow("outside the list") << QList<int>{ 2, -1, 99 } << 0 << 1 << QStringLiteral("Anglais");
    }

    void switching()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(int, signals);
        QFETCH(int, finalIndex);
        QFETCH(QString, englishName);
        startUp();
        QSignalSpy spy(controller, &NyGlobalController::languageChanged);

        for (int index : indexes)
            controller->setLanguageIndex(index);

        QCOMPARE(spy.count(), signals);
        QCOMPARE(controller->getLanguageIndex(), finalIndex);
        QCOMPARE(controller->languageNames.size(), 2);
        QCOMPARE(controller->languageNames.first(), englishName);
        // Exactly one of the two is installed.
        QVERIFY(installed(controller->translators[finalIndex]));
        QVERIFY(!installed(controller->translators[1 - finalIndex]));
    }

    // Pages rebuild their texts on the signal: by then the names are already
    // those of the new language.
    void namesAreReadyWhenTheSignalComes()
    {
        startUp();
        QVector<QString> seen;
        const QMetaObject::Connection connection = connect(controller, &NyGlobalController::languageChanged, this,
                                                           [&] { seen = controller->languageNames; });
        controller->setLanguageIndex(0);
        // seen is a local captured by reference, so disconnecting before it goes out of scope
        // keeps later signals from writing to it.
        disconnect(connection);
        QCOMPARE(seen, (QVector<QString>{ "English", "French" }));
    }

    void missingTranslationFilesLeaveTheSourceTexts()
    {
        const QString home = QDir::currentPath();
        QTemporaryDir empty;
        // In an empty working directory both loads find no translation file, which is the case
        // under test.
        QVERIFY(QDir::setCurrent(empty.path()));
        controller->clearTranslatorVector();
        controller->loadTranslators();
        // The directory is restored before any check, so a failing check cannot leave later tests
        // in the empty folder.
        QVERIFY(QDir::setCurrent(home));

        QCOMPARE(controller->translators.size(), 2);
        // Both translators still exist, only empty, so indexes 0 and 1 remain valid.
        QVERIFY(controller->translators[0]->isEmpty());
        QVERIFY(controller->translators[1]->isEmpty());
        QSignalSpy spy(controller, &NyGlobalController::languageChanged);
        controller->setLanguageIndex(1);
        // Switching still counts as a change and signals once, but nothing translates, so names
        // and lookups stay in English.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(controller->getLanguageIndex(), 1);
        QCOMPARE(controller->languageNames, (QVector<QString>{ "English", "French" }));
        QCOMPARE(QCoreApplication::translate("NyGlobalController", "French"), QStringLiteral("French"));
    }

    void clearingRemovesTheInstalledTranslator()
    {
        startUp();
        QTranslator* french = controller->translators[1];
        QVERIFY(installed(french));
        controller->clearTranslatorVector();
        QVERIFY(controller->translators.isEmpty());
        QVERIFY(controller->languageNames.isEmpty());
        QCOMPARE(controller->currentTranslator, nullptr);
        QCOMPARE(controller->getLanguageIndex(), -1);
        // Once cleared, the French translator is no longer consulted and the lookup falls back to
        // the source text.
        QCOMPARE(QCoreApplication::translate("NyGlobalController", "English"), QStringLiteral("English"));
        // Nothing to switch to any more.
        controller->setLanguageIndex(0);
        QCOMPARE(controller->getLanguageIndex(), -1);
    }

    void languageChoiceRowsWithTheirFlags()
    {
        // kill discards any existing instance so Creating runs on a fresh one; the kill at the end
        // leaves none behind for other tests.
        NyLanguageController::kill();
        NyLanguageController* languages = NyLanguageController::instance();
        languages->Creating();
        QCOMPARE(languages->languageNames, (QVector<QString>{ "English", "French" }));
        QCOMPARE(languages->flagPaths, (QVector<QString>{ "nyData/nyIcon/nyFlag/iconUSA.png",
                                                          "nyData/nyIcon/nyFlag/iconFrance.png" }));
        // Each flag is one of the program's own pictures, present and drawn.
        for (const QString& path : languages->flagPaths) {
            // The paths are relative, so they resolve against the working directory the test runs
            // in.
            const QImage flag(path);
            QVERIFY2(!flag.isNull(), qPrintable(path));
            QVERIFY(flag.width() >= 32 && flag.height() >= 32);
            // A fully opaque centre pixel rules out a picture that loads but is blank or
            // transparent.
            QVERIFY(flag.pixelColor(flag.width() / 2, flag.height() / 2).alpha() == 255);
        }
        NyLanguageController::kill();
    }
};

NY_TEST_MAIN(tst_NyLanguages)
#include "tst_NyLanguages.moc"
