// NY_SCREENSHOTS: drawTheSheet
#include "NyPaintedInk.h"
#include "NyTestSupport.h"
#include "NyThemeTables.h"

#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "core/NyUrlOpener.h"
#include "look/NyStyle.h"
#include "settings/NyReportList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include <QFile>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <memory>
#include <utility>

namespace {

// The address the report page uses whenever the address setting is missing or rejected.
const QString defaultAddress = QStringLiteral("nyvora-bugs@example.org");

// Replaces the whole config file with the given text, so a test sees only the keys it writes.
void writeConfig(const QString& text)
{
    QFile file(QStringLiteral("nyData/nyConfig.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Every link target of a document, in order.
QStringList hrefs(const QTextDocument& document)
{
    QStringList links;
    // Walks every fragment of every block, so a link is found wherever it sits in the document.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links << it.fragment().charFormat().anchorHref();
    // A link split over several fragments yields its target once per fragment, and this keeps one;
    // two separate links to the same target also become one.
    links.removeDuplicates();
    return links;
}

// Builds the exact markup the report text must equal: the three sentences on their own lines, a
// blank line, the bold contact word, then a mailto link whose target and visible text are both the
// address.
QString expectedText(const QString& bug, const QString& join, const QString& suggest, const QString& contact,
                     const QString& address)
{
    return bug + QStringLiteral("<br>") + join + QStringLiteral("<br>") + suggest + QStringLiteral("<br><br><b>")
        + contact + QStringLiteral("</b> : <a href=\"mailto:") + address + QStringLiteral("\">") + address
        + QStringLiteral("</a>");
}

}

class tst_NyReportList : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyListWidget> host;
    // An empty page the host switches to whenever a test has to leave the report page.
    std::unique_ptr<NyPageList> opener;

    // Going through the opener first means the page is always left and shown again, so it is
    // rebuilt each time, even when it is already current.
    void show(NyPageList& page)
    {
        host->setPage(opener.get());
        host->setPage(&page);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
    }

    void init()
    {
        // Index 0 gives the English text the first test compares against.
        NyGlobalController::instance()->setLanguageIndex(0);
        // With the file gone, every test starts from the default address unless it writes its own
        // setting.
        QFile::remove(QStringLiteral("nyData/nyConfig.ini"));
        host = std::make_unique<NyListWidget>();
        host->resize(300, 500);
        opener = std::make_unique<NyPageList>();
    }

    void cleanup()
    {
        // The host goes first, while the opener it may still show is alive.
        host.reset();
        opener.reset();
        // Drops any URL opener a test installed, so none leaks into the next test.
        NyUrlOpener::setOpener({});
        // Runs deferred deletions, so no widget of this test outlives it.
        NyTest::flushDeletes();
    }

    // The banner, then the fixed text ending in the mail link.
    void thePageShowsTheBannerAndTheText()
    {
        NyReportList page;
        show(page);
        QCOMPARE(page.title, QStringLiteral("Report"));
        // These pointers are only set while the page is shown.
        QVERIFY(page.bannerPicture() && page.bannerRow() && page.textWidget());
        QCOMPARE(page.bannerPicture()->path, QStringLiteral("nyData/nyLogo/bannerNyvora.png"));
        QVERIFY(page.bannerPicture()->sizeHint().width() > 100);
        QCOMPARE(NyReportList::reportText(),
                 expectedText(QStringLiteral("You found a bug ?"), QStringLiteral("You want to join the team ?"),
                              QStringLiteral("You have a suggestion ?"), QStringLiteral("Contact me"), defaultAddress));
        // The text widget's paragraph renders the report markup, so its document holds the real
        // link.
        const QTextDocument& document = *page.textWidget()->paragraph->document();
        QCOMPARE(hrefs(document), QStringList{ QStringLiteral("mailto:") + defaultAddress });
        // Plain text drops the bold and the anchor, leaving the visible words, e.g. "Contact me :
        // " followed by the address.
        QVERIFY(document.toPlainText().endsWith(QStringLiteral("Contact me : ") + defaultAddress));
    }

    // Under French the four sentences change and nothing else.
    void onlyTheSentencesAreTranslated()
    {
        // Index 1 is French; the address stays the same, so only the four sentences differ.
        NyGlobalController::instance()->setLanguageIndex(1);
        QCOMPARE(NyReportList::reportText(),
                 expectedText(QStringLiteral("Vous avez trouvé un bogue ?"),
                              QStringLiteral("Vous voulez rejoindre l'équipe ?"),
                              QStringLiteral("Vous avez une suggestion ?"), QStringLiteral("Contactez-moi"),
                              defaultAddress));
    }

    // The address is a setting; anything but one plain address falls back
    // to the product's own, so the link can never carry more than that.
    void theAddressIsASetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("address");
        // A null value means no config file at all, since init removed it.
        QTest::newRow("unset") << QString() << defaultAddress;
        QTest::newRow("plain") << "help@nyvora.example" << "help@nyvora.example";
        QTest::newRow("padded") << "  help@nyvora.example  " << "help@nyvora.example";
        // A quoted empty string gives the key an empty value rather than leaving it unset.
        QTest::newRow("empty") << "\"\"" << defaultAddress;
        QTest::newRow("mail headers") << "help@nyvora.example?bcc=all@example.org" << defaultAddress;
        QTest::newRow("markup") << "\"a\\\"><img src=x>@example.org\"" << defaultAddress;
        // Quoted so the INI reader keeps the comma inside one value instead of splitting it into a
        // list.
        QTest::newRow("two addresses") << "\"a@example.org, b@example.org\"" << defaultAddress;
        QTest::newRow("no domain") << "help@" << defaultAddress;
        // 300 letters plus "@example.org" makes a 312-character address, which must be refused.
        QTest::newRow("huge") << QString(300, QLatin1Char('a')) + "@example.org" << defaultAddress;
    }

    void theAddressIsASetting()
    {
        QFETCH(QString, value);
        QFETCH(QString, address);
        // The "unset" row writes nothing, so the lookup finds no key.
        if (!value.isNull())
            writeConfig(QStringLiteral("[report]\naddress=") + value + QLatin1Char('\n'));
        // Checks both the address lookup and the link the shown page builds from it.
        QCOMPARE(NyReportList::reportAddress(), address);
        NyReportList page;
        show(page);
        QCOMPARE(hrefs(*page.textWidget()->paragraph->document()), QStringList{ QStringLiteral("mailto:") + address });
    }

    // Every showing builds the page anew; leaving releases what it showed.
    void showingAgainBuildsAnew()
    {
        NyReportList page;
        show(page);
        QPointer<QWidget> banner = page.bannerPicture();
        QPointer<QWidget> text = page.textWidget();
        host->setPage(opener.get());
        // Leaving the page clears its shown flag and drops its widget pointers at once.
        QVERIFY(!page.shown);
        QVERIFY(!page.bannerPicture() && !page.textWidget());
        // The widgets are deleted later, so the guards only turn null after the deferred deletions
        // run.
        NyTest::flushDeletes();
        QVERIFY(!banner && !text);
        show(page);
        QVERIFY(page.bannerPicture() && page.textWidget());
        // A single info widget proves the first build left nothing behind in the host.
        QCOMPARE(host->findChildren<NyInfoWidget*>().size(), 1);
    }

    // The banner's name and the mail link read on the page in every theme,
    // read from the painted page: the name on the banner's own plate, the
    // link in a blue that reads on the page's background.
    void bannerAndLinkReadInEveryTheme_data()
    {
        NyThemeTables::addThemeRows();
    }

    void bannerAndLinkReadInEveryTheme()
    {
        QFETCH(QString, theme);
        const NyThemeTables::AppliedTheme applied(theme);
        NyReportList page;
        host->show();
        show(page);
        // Grabbing mid-transition would catch a half-moved page, so this waits for the timer to
        // stop.
        QTRY_VERIFY(!host->body->transitionTimer.isActive());
        const QImage shot = host->grab().toImage();
        shot.save(NyTest::outputFolder() + QStringLiteral("/report-page-%1.png").arg(theme));

        NyPictureWidget* banner = page.bannerPicture();
        // The banner name's area is given in banner coordinates; shifting it by the banner's
        // position in the host places it on the grabbed image.
        const QRect name = NyPaintedInk::bannerName(banner->size()).translated(banner->mapTo(host.get(), QPoint(0, 0)));
        NyParagraphWidget* paragraph = page.textWidget()->paragraph;
        const QRect link = NyPaintedInk::linkArea(*paragraph->document()).translated(paragraph->mapTo(host.get(), QPoint(0, 0)));
        // An empty link area would make the ink checks below pass on nothing.
        QVERIFY(!link.isEmpty());
        const QColor linkBlue = paragraph->palette().color(QPalette::Link);
        for (const auto& [what, area] : { std::pair { "name", name }, std::pair { "link", link } }) {
            const NyPaintedInk read = NyPaintedInk::of(shot, area);
            // The message names the area, its ink and background colours, and the ratio to two
            // decimals.
            QVERIFY2(read.contrast >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                                          .arg(QLatin1String(what), read.ink.name(), read.background.name())
                                                          .arg(read.contrast, 0, 'f', 2)));
            // A dark blue name, and the link in the blue of links.
            QVERIFY2(qAbs(read.ink.hue() - (area == link ? linkBlue.hue() : 215)) <= 10,
                     qPrintable(QLatin1String(what) + QLatin1Char(' ') + read.ink.name()));
        }
    }

    void drawTheSheet()
    {
        NyReportList page;
        show(page);
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("report-page")));
        // The language changes while the page is shown; it reads French only after the rebuild
        // that follows.
        NyGlobalController::instance()->setLanguageIndex(1);
        // Leaving and showing again rebuilds the page, so the second shot has the French text.
        host->setPage(opener.get());
        show(page);
        QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("report-page-fr")));
    }
};

NY_TEST_MAIN(tst_NyReportList)
#include "tst_NyReportList.moc"
