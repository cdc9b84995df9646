// NY_SCREENSHOTS: drawTheSheet
#include "NyModelFixture.h"
#include "NyScriptedDialogs.h"
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "settings/NyColorItemWidget.h"
#include "settings/NyColorList.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A press and release at (3, 3), inside the widget, counts as a click for these rows.
void click(QWidget* widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// Finds an entry by its name, or nullptr if there is none.
NyColorItemWidget* entry(NyColorList& page, const QString& name)
{
    for (NyColorItemWidget* item : page.colorItems())
        if (item->name() == name)
            return item;
    return nullptr;
}

// Names of the selected entries in page order; empty when no entry is selected.
QStringList selectedNames(NyColorList& page)
{
    QStringList names;
    for (NyColorItemWidget* item : page.colorItems())
        if (item->isSelected())
            names << item->name();
    return names;
}

// Equal to the palette colour of the "Blood red" entry, as the hover and selection tests assume.
const QColor bloodRed(255, 100, 80);

}

class tst_NyColorList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyScriptedDialogs> dialogs;
    std::unique_ptr<NyListWidget> host;
    std::unique_ptr<NyPageList> opener;

    // Showing the opener first makes each call a fresh showing and gives GoBack a page to return
    // to.
    void show(NyColorList& page)
    {
        host->setPage(opener.get());
        host->setPage(&page);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyGlobalController::instance()->loadTranslators();
        NyGlobalController::instance()->setLanguageIndex(0);
    }

    void init()
    {
        identity = std::make_unique<NyMasterUser>();
        dialogs = std::make_unique<NyScriptedDialogs>();
        host = std::make_unique<NyListWidget>();
        host->resize(260, 640);
        opener = std::make_unique<NyPageList>();
    }

    void cleanup()
    {
        host.reset();
        opener.reset();
        // The identity goes only after host and opener, so no row outlives the identity it
        // previews on.
        identity.reset();
        dialogs.reset();
        // Restores English because onlyThePageTextsAreTranslated switches to French.
        NyGlobalController::instance()->setLanguageIndex(0);
        NyTest::flushDeletes();
    }

    void thePaletteFollowsTheCustomRow();
    void theIdentitysColourIsSelected_data();
    void theIdentitysColourIsSelected();
    void hoverThenBackRestores();
    void hoverAndClickKeeps();
    void aCancelledDialogStaysAndKeeps();
    void anAcceptedDialogKeepsAndLeaves();
    void onlyThePageTextsAreTranslated();
    void drawTheSheet();
};

void tst_NyColorList::thePaletteFollowsTheCustomRow()
{
    NyColorList page(identity.get());
    show(page);
    QCOMPARE(page.customItem()->text->getText(), QStringLiteral("Custom color"));
    QVERIFY(page.customItem()->arrowVisible);
    // 21 entries, each matching NyStyle's palette name and colour at the same index, so the
    // palette alone decides the list.
    QCOMPARE(page.colorItems().size(), 21);
    const NyStyle* style = NyStyle::instance();
    for (int i = 0; i < 21; ++i) {
        QCOMPARE(page.colorItems().at(i)->name(), style->paletteNames.at(i));
        QCOMPARE(page.colorItems().at(i)->color(), style->palette.at(i));
        QVERIFY(page.colorItems().at(i)->arrowVisible);
    }
    QCOMPARE(page.title, QStringLiteral("Color"));
}

void tst_NyColorList::theIdentitysColourIsSelected_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("selected");
    // White selects the "Default Color" entry; a colour outside the palette selects none, yet is
    // still kept as the opening colour.
    QTest::newRow("white") << QColor(Qt::white) << QStringList { "Default Color" };
    QTest::newRow("blood red") << bloodRed << QStringList { "Blood red" };
    QTest::newRow("not in the palette") << QColor(1, 2, 3) << QStringList();
}

void tst_NyColorList::theIdentitysColourIsSelected()
{
    QFETCH(QColor, colour);
    QFETCH(QStringList, selected);
    identity->setColor(colour);
    NyColorList page(identity.get());
    show(page);
    QCOMPARE(selectedNames(page), selected);
    // The colour the identity had when the page was shown, which going back restores.
    QCOMPARE(page.openingColor(), colour);
}

void tst_NyColorList::hoverThenBackRestores()
{
    const QColor before = identity->getColor();
    NyColorList page(identity.get());
    show(page);
    QSignalSpy changes(identity.get(), &NyUser::userColorUpdate);
    NyColorItemWidget* red = entry(page, QStringLiteral("Blood red"));
    // Entering an entry previews its colour on the identity at once.
    NyTest::enter(*red);
    QCOMPARE(identity->getColor(), bloodRed);
    // Leaving an entry restores nothing.
    NyTest::leave(*red);
    QCOMPARE(identity->getColor(), bloodRed);
    page.GoBack(0);
    QCOMPARE(host->currentPage.data(), opener.get());
    QCOMPARE(identity->getColor(), before);
    // Two userColorUpdate signals: one for the preview, one for the restore on going back.
    QCOMPARE(changes.count(), 2);
}

void tst_NyColorList::hoverAndClickKeeps()
{
    NyColorList page(identity.get());
    show(page);
    NyColorItemWidget* red = entry(page, QStringLiteral("Blood red"));
    NyTest::enter(*red);
    // Clicking the previewed entry keeps the colour and returns to the opener.
    click(red);
    QCOMPARE(host->currentPage.data(), opener.get());
    QCOMPARE(identity->getColor(), bloodRed);
    // The rows of that showing are gone with it.
    NyTest::flushDeletes();
    QVERIFY(page.colorItems().isEmpty());
}

void tst_NyColorList::aCancelledDialogStaysAndKeeps()
{
    NyColorList page(identity.get());
    show(page);
    NyTest::enter(*entry(page, QStringLiteral("Blood red")));
    // The custom row opens the colour dialog seeded with the previewed colour; with nothing queued
    // the scripted dialog cancels, so the page stays and the preview is kept.
    click(page.customItem());
    QCOMPARE(dialogs->colorRequests, QList<QColor>({ bloodRed }));
    QCOMPARE(host->currentPage.data(), &page);
    QCOMPARE(identity->getColor(), bloodRed);
}

void tst_NyColorList::anAcceptedDialogKeepsAndLeaves()
{
    NyColorList page(identity.get());
    show(page);
    // A queued colour answers the dialog: it is applied and the page returns to the opener.
    dialogs->colors << QColor(12, 34, 56);
    click(page.customItem());
    QCOMPARE(host->currentPage.data(), opener.get());
    QCOMPARE(identity->getColor(), QColor(12, 34, 56));
}

void tst_NyColorList::onlyThePageTextsAreTranslated()
{
    NyGlobalController::instance()->setLanguageIndex(1);
    NyColorList page(identity.get());
    show(page);
    QCOMPARE(page.title, QStringLiteral("Couleur"));
    QCOMPARE(page.header->titleText->getText(), QStringLiteral("Couleur"));
    QCOMPARE(page.customItem()->text->getText(), QStringLiteral("Couleur personnalisée"));
    // Palette names are not translated, only the page's own texts.
    QCOMPARE(page.colorItems().first()->text->getText(), QStringLiteral("Default Color"));
    QCOMPARE(entry(page, QStringLiteral("Blood red"))->text->getText(), QStringLiteral("Blood red"));
}

void tst_NyColorList::drawTheSheet()
{
    identity->setColor(QColor(58, 177, 222));
    NyColorList page(identity.get());
    show(page);
    QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("colour-page")));
    const QImage opened = host->grab().toImage();
    NyTest::enter(*entry(page, QStringLiteral("Blood red")));
    // Lets pending events, such as the repaint after entering, run before the second grab.
    QTest::qWait(50);
    const QImage hovered = host->grab().toImage();
    // Two grabs side by side with 10-pixel margins and a 10-pixel gap: at 260×640 and a pixel
    // ratio of 1 the sheet is 550×660.
    QImage sheet(opened.width() * 2 + 30, opened.height() + 20, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(10, 10, opened);
    painter.drawImage(opened.width() + 20, 10, hovered);
    painter.end();
    // The platform name keeps runs on different platforms from overwriting each other's sheet.
    const QString name = QStringLiteral("colour-page-sheet-") + QGuiApplication::platformName() + QStringLiteral(".png");
    QVERIFY(sheet.save(NyTest::outputFolder() + QLatin1Char('/') + name));
    // Taking the screenshots leaves the hovered colour previewed on the identity.
    QCOMPARE(identity->getColor(), bloodRed);
}

NY_TEST_MAIN(tst_NyColorList)
#include "tst_NyColorList.moc"
