/*
 * Tests how the program reaches its web page through a plug-in loaded at run time. It checks that
 * the executable's dynamic section names no web engine library. A plug-in path that is absent, not
 * a plug-in, or some other Qt plug-in yields a placeholder frame with a picture and a translated
 * line. engineRefusal gives a one-line reason when the engine may not start, and the start address
 * comes from the config file or falls back to a locally drawn picture. NyWebLoader state is
 * process-wide, so each test sets the plug-in path, the root seam and the environment it needs,
 * and puts back or removes what it changed.
 */
#include "NyWebTestSupport.h"

#include "core/NyConfigFile.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyWebInterface.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyWebLoader.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>
#include <QTest>

#include <memory>

// NY_HOSTS_PLUGINS: this test exports the program code, as the executable
// does, so that it can load the built web plug-in.

// The program finds the web plug-in on first use; without it the web page is
// a text saying so. The executable itself does not link the web engine.
class tst_NyWebLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
    }

    void executableDoesNotLinkTheWebEngine()
    {
        QProcess readelf;
        // readelf -d lists the libraries the executable needs. If the tool is missing, runs past
        // 30 s or fails, the test is skipped rather than failed.
        readelf.start(QStringLiteral("readelf"), { QStringLiteral("-d"), QStringLiteral(NY_RUN_DIR "/nyvora") });
        if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
            QSKIP("readelf cannot read the executable");
        const QByteArray needed = readelf.readAllStandardOutput();
        // A widgets library must be listed, which shows the output is real before the absence of
        // WebEngine can mean anything.
        QVERIFY(needed.contains("libQt6Widgets"));
        // On failure the full readelf output is printed as the message.
        QVERIFY2(!needed.contains("WebEngine"), needed.constData());
    }

    void missingPluginShowsAText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no file") << QStringLiteral("nowhere/libnyweb.so");
        QTest::newRow("not a plug-in") << QStringLiteral("nyData/nyLog.txt");
        // The word "qtplugin" is swapped in the test for a real Qt platform plug-in: a loadable
        // library that is not the program's plug-in.
        QTest::newRow("a plug-in of Qt's") << QStringLiteral("qtplugin");
    }

    void missingPluginShowsAText()
    {
        QFETCH(QString, path);
        if (path == QLatin1String("qtplugin")) {
            // Taken from this Qt installation's plugin path; the row is skipped where that plug-in
            // is not built.
            path = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqminimal.so");
            if (!QFile::exists(path))
                QSKIP("no minimal platform plug-in here");
        }
        NyWebLoader::setPluginPath(path);
        // Each of the three paths must leave plugin() null.
        QCOMPARE(NyWebLoader::plugin(), nullptr);
        QWidget parent;
        // The page is both a child of parent and held by unique_ptr. Being declared later, it is
        // deleted first, and deleting a QObject child removes it from its parent, so it is not
        // deleted twice.
        std::unique_ptr<QWidget> page(NyWebLoader::createWebPage(&parent));
        QVERIFY(page);
        QCOMPARE(page->parentWidget(), &parent);
        auto* text = page->findChild<NyTextWidget*>(QStringLiteral("webMissingText"));
        QVERIFY(text);
        QCOMPARE(text->getText(), NyWebLoader::missingText());
        QVERIFY(!text->getText().isEmpty());
        // Above it, the program's own placeholder picture.
        auto* picture = page->findChild<NyPictureWidget*>(QStringLiteral("webPlaceholder"));
        QVERIFY(picture);
        QCOMPARE(picture->path, NyWebLoader::placeholderFile());
    }

    // The placeholder's line is worded again when the language changes.
    void placeholderLineFollowsTheLanguage()
    {
        // A path that does not exist is enough to get the placeholder page.
        NyWebLoader::setPluginPath(QStringLiteral("nowhere/libnyweb.so"));
        QWidget parent;
        std::unique_ptr<QWidget> page(NyWebLoader::createWebPage(&parent));
        auto* text = page->findChild<NyTextWidget*>(QStringLiteral("webMissingText"));
        QVERIFY(text);
        const QString english = text->getText();
        QTranslator french;
        QVERIFY(french.load(QStringLiteral(NY_RUN_DIR "/nyVo_fr.qm")));
        QVERIFY(QCoreApplication::installTranslator(&french));
        // Installing a translator posts LanguageChange events; sending them now lets the text
        // reword itself before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(text->getText(), NyWebLoader::missingText());
        QVERIFY2(text->getText() != english, qPrintable(text->getText()));
        QVERIFY(text->getText().contains(QStringLiteral("page web")));
        QCoreApplication::removeTranslator(&french);
        // Removing the translator and flushing again must bring back exactly the English text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(text->getText(), english);
    }

    // The engine cannot start as root unless whoever starts the program
    // switched its sandbox off, nor without its helper program: the reason
    // is one line, and the program never switches the sandbox off itself.
    void engineRefusal_data()
    {
        // root is what the seam reports. The three byte arrays are the values of
        // QTWEBENGINE_DISABLE_SANDBOX, QTWEBENGINE_CHROMIUM_FLAGS and QTWEBENGINEPROCESS_PATH,
        // with empty meaning unset. refusal is text the reason must contain, and empty means no
        // reason.
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("disableSandbox");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QByteArray>("helper");
        QTest::addColumn<QString>("refusal");
        const QString asRoot = QStringLiteral("does not run as root");
        const QString notInstalled = QStringLiteral("is not installed");
        QTest::newRow("root with the sandbox") << true << QByteArray() << QByteArray() << QByteArray() << asRoot;
        // Another flag does not count; only --no-sandbox among the flags turns the refusal off.
        QTest::newRow("root, other flags") << true << QByteArray() << QByteArray("--disable-gpu") << QByteArray()
                                           << asRoot;
        QTest::newRow("root, sandbox off by variable")
            << true << QByteArray("1") << QByteArray() << QByteArray() << QString();
        QTest::newRow("root, sandbox off by flag")
            << true << QByteArray() << QByteArray("--disable-gpu --no-sandbox") << QByteArray() << QString();
        QTest::newRow("normal user") << false << QByteArray() << QByteArray() << QByteArray() << QString();
        // A helper path that does not exist gives the not-installed reason even for a normal user.
        QTest::newRow("no helper program") << false << QByteArray() << QByteArray()
                                           << QByteArray("/nonexistent/QtWebEngineProcess") << notInstalled;
    }

    void engineRefusal()
    {
        QFETCH(bool, root);
        QFETCH(QByteArray, disableSandbox);
        QFETCH(QByteArray, flags);
        QFETCH(QByteArray, helper);
        QFETCH(QString, refusal);
        // Saved before anything changes, so the guard puts them back however the test ends,
        // including a failed check that returns early.
        const QByteArray savedSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const auto restore = qScopeGuard([&] {
            NyWebLoader::setRunsAsRootSeam({});
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", savedSandbox);
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        });
        // The seam replaces the real root check, so the root rows run without root rights.
        NyWebLoader::setRunsAsRootSeam([root] { return root; });
        // An empty value unsets the variable instead of setting it to an empty string.
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QTWEBENGINE_DISABLE_SANDBOX", disableSandbox);
        set("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        set("QTWEBENGINEPROCESS_PATH", helper);

        const QString why = NyWebLoader::engineRefusal();
        // An empty reason means the engine may start, and nothing more is checked.
        if (refusal.isEmpty()) {
            QVERIFY2(why.isEmpty(), qPrintable(why));
            return;
        }
        QVERIFY2(why.contains(refusal), qPrintable(why));
        // The reason must fit on one line.
        QVERIFY(!why.contains(QLatin1Char('\n')));
        // The web page is the placeholder with that line; no engine starts.
        QWidget parent;
        std::unique_ptr<QWidget> page(NyWebLoader::createWebPage(&parent));
        QVERIFY(page);
        auto* text = page->findChild<NyTextWidget*>(QStringLiteral("webMissingText"));
        QVERIFY(text);
        QCOMPARE(text->getText(), why);
        QVERIFY(page->findChild<NyPictureWidget*>(QStringLiteral("webPlaceholder")));
        // The placeholder is a plain NyFrameWidget, not the plug-in's widget class.
        QCOMPARE(page->metaObject()->className(), "NyFrameWidget");
        // The sandbox stays as it was.
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), disableSandbox);
    }

    // Without a setting the module shows the program's own placeholder, a
    // local picture drawn by the generator; the setting overrides it.
    void startAddressIsThePlaceholderUnlessSet()
    {
        // With no config file there is no setting, so the default applies.
        QFile::remove(NyConfigFile::path());
        const QUrl placeholder = NyWebLoader::startAddress();
        QVERIFY(placeholder.isLocalFile());
        // Compared as absolute paths, since placeholderFile may give a relative one.
        QCOMPARE(placeholder.toLocalFile(), QFileInfo(NyWebLoader::placeholderFile()).absoluteFilePath());
        const QImage picture(placeholder.toLocalFile());
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 200 && picture.height() >= 100);
        // A drawing, not one flat colour.
        QVERIFY(picture.pixel(picture.width() / 2, picture.height() / 2) != picture.pixel(2, 2));
        {
            // Kept in its own block so that QSettings writes the file when it is destroyed, before
            // startAddress reads it.
            QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("web/startAddress"), QStringLiteral("https://example.invalid/comingSoon.jpg"));
        }
        // The stored text comes back as the URL in place of the placeholder.
        QCOMPARE(NyWebLoader::startAddress(), QUrl(QStringLiteral("https://example.invalid/comingSoon.jpg")));
        QFile::remove(NyConfigFile::path());
    }

    // Last: once loaded, the plug-in stays. Loaded after the application
    // object exists, as in the program, the engine starts and shows the start
    // address from the setting.
    void builtPluginShowsTheStartAddress()
    {
        // A local page with a known title, written to the working directory.
        QFile page(QStringLiteral("start.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>start page</title></head><body>start</body></html>");
        page.close();
        const QUrl start = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
        {
            QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("web/startAddress"), start.toString());
        }

        // The built plug-in in the run directory; earlier tests set paths that fail.
        NyWebLoader::setPluginPath(QStringLiteral(NY_RUN_DIR "/plugins/libnyweb.so"));
        QVERIFY(NyWebLoader::plugin());
        QWidget parent;
        QWidget* web = NyWebLoader::createWebPage(&parent);
        QVERIFY(web);
        QCOMPARE(web->parentWidget(), &parent);
        // The plug-in's widget class, with no placeholder text inside it.
        QCOMPARE(web->metaObject()->className(), "NyWebWidget");
        QVERIFY(!web->findChild<NyTextWidget*>(QStringLiteral("webMissingText")));
        QVERIFY(QOpenGLContext::globalShareContext());

        QObject* view = nullptr;
        // The view is found by class name and its signal and properties are used by name, so this
        // test needs no web engine type.
        for (QWidget* child : web->findChildren<QWidget*>())
            if (child->inherits("QWebEngineView"))
                view = child;
        QVERIFY(view);
        QSignalSpy finished(view, SIGNAL(loadFinished(bool)));
        parent.resize(300, 240);
        web->resize(300, 240);
        parent.show();
        // Waits up to 30 s for one finished load, whose argument must be true.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY(finished.at(0).at(0).toBool());
        QCOMPARE(view->property("url").toUrl(), start);
        // The title may arrive after the load finishes, so it gets up to 5 s more.
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("start page"), 5000);
        delete web;
        QFile::remove(NyConfigFile::path());
    }
};

NY_WEB_TEST_MAIN(tst_NyWebLoader)

#include "tst_NyWebLoader.moc"
