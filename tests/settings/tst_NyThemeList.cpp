// NY_SCREENSHOTS: drawTheSheet
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyMasterUser.h"
#include "settings/NyColorItemWidget.h"
#include "settings/NyPhotoItemWidget.h"
#include "settings/NyThemeList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

void click(QWidget* widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// Linear search by name that returns nullptr when nothing matches. Callers dereference the result
// directly, so the name must be one of the style's themes.
NyColorItemWidget* theme(NyThemeList& page, const QString& name)
{
    for (NyColorItemWidget* item : page.themeItems())
        if (item->name() == name)
            return item;
    return nullptr;
}

// Same search by file path over the wallpaper entries.
NyPhotoItemWidget* wallpaper(NyThemeList& page, const QString& path)
{
    for (NyPhotoItemWidget* item : page.wallpaperItems())
        if (item->photoPath() == path)
            return item;
    return nullptr;
}

// Names of the selected theme entries in list order. The tests expect exactly one.
QStringList selectedThemes(NyThemeList& page)
{
    QStringList names;
    for (NyColorItemWidget* item : page.themeItems())
        if (item->isSelected())
            names << item->name();
    return names;
}

// The selected wallpaper entries, "No wallpaper" written as an empty text.
QStringList selectedWallpapers(NyThemeList& page)
{
    QStringList paths;
    // The "No wallpaper" entry goes first as an empty string, the same empty path that choose()
    // and the data rows use for no wallpaper.
    if (page.noWallpaperItem()->isSelected())
        paths << QString();
    for (NyPhotoItemWidget* item : page.wallpaperItems())
        if (item->isSelected())
            paths << item->photoPath();
    return paths;
}

// Name of the theme the style is currently applying, which hovering over an entry changes.
QString currentTheme()
{
    return NyStyle::instance()->currentTheme->name;
}

// The files in the style's wallpaper folder. Data rows and tests index into this list, so its
// order must stay the same across calls.
QVector<QString> wallpaperFiles()
{
    NyStyle* style = NyStyle::instance();
    return style->getFileList(style->wallpaperFolder);
}

}

// init gives every test a fresh identity, host and opener page, and cleanup destroys them again.
class tst_NyThemeList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyListWidget> host;
    // Shown before the theme page so that going back has a page to return to. The tests check that
    // the host ends up on it.
    std::unique_ptr<NyPageList> opener;

    void show(NyThemeList& page)
    {
        host->setPage(opener.get());
        host->setPage(&page);
    }

    // Sets the identity's theme and wallpaper and applies the theme to the style, so the identity
    // and the style agree before a page is built.
    void choose(const QString& themeName, const QString& wallpaperPath)
    {
        identity->theme = themeName;
        identity->setWallpaper(wallpaperPath);
        NyStyle::instance()->applyTheme(themeName, false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // The installation's pictures are the test's own copies: a test may
        // add a file to the wallpaper folder.
        QFile::remove(QStringLiteral("nyData/nyPictures"));
        // From here on, every wallpaper lookup reads the copied folder.
        QVERIFY(NyTest::copyTree(QStringLiteral(NY_RUN_DIR "/nyData/nyPictures"), QStringLiteral("nyData/nyPictures")));
        // At least two pictures are needed because tests use files.at(0) and files.at(1).
        QVERIFY(wallpaperFiles().size() >= 2);
    }

    void init()
    {
        identity = std::make_unique<NyMasterUser>();
        // Every test starts from "Default apple" with no wallpaper.
        choose(QStringLiteral("Default apple"), QString());
        host = std::make_unique<NyListWidget>();
        host->resize(260, 640);
        opener = std::make_unique<NyPageList>();
    }

    void cleanup()
    {
        // The host goes first, while the pages it was showing still exist; the identity goes last.
        host.reset();
        opener.reset();
        identity.reset();
        NyTest::flushDeletes();
    }

    void oneThemeAndOneWallpaperAreSelected_data();
    void oneThemeAndOneWallpaperAreSelected();
    void ballsShowTheBarColour();
    void hoverLeaveAndBackRestore();
    void aClickedThemeAndWallpaperStay_data();
    void aClickedThemeAndWallpaperStay();
    void noWallpaperIsPreviewedAndChosen();
    void filesThatAreNoPictureGetNoEntry();
    void drawTheSheet();
};

// Three rows: -1 for no wallpaper, the first file, and the last file. The last index is computed
// from the folder when the rows are built.
void tst_NyThemeList::oneThemeAndOneWallpaperAreSelected_data()
{
    QTest::addColumn<QString>("themeName");
    QTest::addColumn<int>("wallpaperIndex");
    QTest::newRow("no wallpaper") << "Grey safari" << -1;
    QTest::newRow("first wallpaper") << "Dark steam" << 0;
    QTest::newRow("last wallpaper") << "Default apple" << int(wallpaperFiles().size()) - 1;
}

void tst_NyThemeList::oneThemeAndOneWallpaperAreSelected()
{
    QFETCH(QString, themeName);
    QFETCH(int, wallpaperIndex);
    // -1 maps to an empty path, the form selectedWallpapers uses for "No wallpaper".
    const QString path = wallpaperIndex < 0 ? QString() : wallpaperFiles().at(wallpaperIndex);
    choose(themeName, path);
    NyThemeList page(identity.get());
    show(page);
    QCOMPARE(page.title, QStringLiteral("Themes"));
    // One entry per theme the style knows and one per wallpaper file.
    QCOMPARE(page.themeItems().size(), NyStyle::instance()->themes.size());
    QCOMPARE(page.wallpaperItems().size(), wallpaperFiles().size());
    QCOMPARE(selectedThemes(page), QStringList({ themeName }));
    QCOMPARE(selectedWallpapers(page), QStringList({ path }));
    QCOMPARE(page.selectedTheme(), themeName);
    QCOMPARE(page.selectedWallpaper(), path);
}

// Entries follow the style's theme order index by index. A gloss theme's ball takes barBottom, any
// other theme's ball takes barTop, and no entry shows an arrow.
void tst_NyThemeList::ballsShowTheBarColour()
{
    NyThemeList page(identity.get());
    show(page);
    const QVector<NyTheme*>& themes = NyStyle::instance()->themes;
    for (int i = 0; i < themes.size(); ++i) {
        NyColorItemWidget* item = page.themeItems().at(i);
        QCOMPARE(item->name(), themes.at(i)->name);
        QCOMPARE(item->color(), themes.at(i)->isGloss() ? themes.at(i)->barBottom : themes.at(i)->barTop);
        QVERIFY(!item->arrowVisible);
    }
    for (NyPhotoItemWidget* item : page.wallpaperItems())
        QVERIFY(!item->arrowVisible);
}

// Hovering over an entry previews it on both the style and the identity; leaving the entry
// restores the chosen theme and wallpaper.
void tst_NyThemeList::hoverLeaveAndBackRestore()
{
    const QVector<QString> files = wallpaperFiles();
    choose(QStringLiteral("Grey safari"), files.at(0));
    NyThemeList page(identity.get());
    show(page);

    NyColorItemWidget* steam = theme(page, QStringLiteral("Dark steam"));
    NyTest::enter(*steam);
    QCOMPARE(currentTheme(), QStringLiteral("Dark steam"));
    QCOMPARE(identity->theme, QStringLiteral("Dark steam"));
    NyTest::leave(*steam);
    QCOMPARE(currentTheme(), QStringLiteral("Grey safari"));
    QCOMPARE(identity->theme, QStringLiteral("Grey safari"));

    NyPhotoItemWidget* other = wallpaper(page, files.at(1));
    NyTest::enter(*other);
    QCOMPARE(identity->wallpaper, files.at(1));
    NyTest::leave(*other);
    QCOMPARE(identity->wallpaper, files.at(0));

    // Back while an entry still shows: the selection comes back.
    NyTest::enter(*steam);
    NyTest::enter(*other);
    // Going back while the hover preview of both a theme and a wallpaper is active must restore
    // "Grey safari" and files.at(0).
    page.GoBack(0);
    QCOMPARE(host->currentPage.data(), opener.get());
    QCOMPARE(currentTheme(), QStringLiteral("Grey safari"));
    QCOMPARE(identity->theme, QStringLiteral("Grey safari"));
    QCOMPARE(identity->wallpaper, files.at(0));
}

// Both ways of leaving the page must keep a clicked choice.
void tst_NyThemeList::aClickedThemeAndWallpaperStay_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("Confirm") << true;
    QTest::newRow("back button") << false;
}

void tst_NyThemeList::aClickedThemeAndWallpaperStay()
{
    QFETCH(bool, confirm);
    const QVector<QString> files = wallpaperFiles();
    NyThemeList page(identity.get());
    show(page);
    NyColorItemWidget* steam = theme(page, QStringLiteral("Dark steam"));
    NyTest::enter(*steam);
    // Hover first, then click, as a real pointer would.
    click(steam);
    QCOMPARE(selectedThemes(page), QStringList({ "Dark steam" }));
    // Leaving after a click no longer reverts, because the clicked entry is now the selection.
    NyTest::leave(*steam);
    NyPhotoItemWidget* chosen = wallpaper(page, files.at(1));
    NyTest::enter(*chosen);
    click(chosen);
    QCOMPARE(selectedWallpapers(page), QStringList({ files.at(1) }));
    if (confirm)
        QTest::mouseClick(page.footer->findChild<NyButtonWidget*>(), Qt::LeftButton);
    else
        page.GoBack(0);
    QCOMPARE(host->currentPage.data(), opener.get());
    QCOMPARE(currentTheme(), QStringLiteral("Dark steam"));
    QCOMPARE(identity->theme, QStringLiteral("Dark steam"));
    QCOMPARE(identity->wallpaper, files.at(1));
}

// The "No wallpaper" entry previews an empty wallpaper on hover, restores files.at(0) on leave,
// and keeps the empty wallpaper once clicked.
void tst_NyThemeList::noWallpaperIsPreviewedAndChosen()
{
    const QVector<QString> files = wallpaperFiles();
    choose(QStringLiteral("Default apple"), files.at(0));
    NyThemeList page(identity.get());
    show(page);
    NyStandardItemWidget* none = page.noWallpaperItem();
    QCOMPARE(none->text->getText(), QStringLiteral("No wallpaper"));
    NyTest::enter(*none);
    QVERIFY(identity->wallpaper.isEmpty());
    NyTest::leave(*none);
    QCOMPARE(identity->wallpaper, files.at(0));
    NyTest::enter(*none);
    click(none);
    NyTest::leave(*none);
    QVERIFY(identity->wallpaper.isEmpty());
    QCOMPARE(selectedWallpapers(page), QStringList({ QString() }));
}

// Adds two .png files that are not readable pictures: one holds plain text and one holds only the
// first 200 bytes of a real picture. The entries must still match the original files one for one
// and in order.
void tst_NyThemeList::filesThatAreNoPictureGetNoEntry()
{
    const QVector<QString> pictures = wallpaperFiles();
    const QString folder = NyStyle::instance()->wallpaperFolder;
    QFile notes(folder + QStringLiteral("aaa-notes.png"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a wallpaper");
    notes.close();
    QFile cut(folder + QStringLiteral("cut.png"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QFile whole(pictures.first());
    QVERIFY(whole.open(QIODevice::ReadOnly));
    cut.write(whole.readAll().left(200));
    cut.close();
    NyThemeList page(identity.get());
    show(page);
    QCOMPARE(page.wallpaperItems().size(), pictures.size());
    for (int i = 0; i < pictures.size(); ++i)
        QCOMPARE(page.wallpaperItems().at(i)->photoPath(), pictures.at(i));
    // Removing both files leaves the folder as the other tests expect it.
    QVERIFY(QFile::remove(notes.fileName()));
    QVERIFY(QFile::remove(cut.fileName()));
}

// Saves a screenshot of the page, then a sheet with the opened page and the page while hovering
// "Dark steam" side by side.
void tst_NyThemeList::drawTheSheet()
{
    const QVector<QString> files = wallpaperFiles();
    choose(QStringLiteral("Live gloss"), files.at(0));
    NyThemeList page(identity.get());
    show(page);
    QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("theme-page")));
    const QImage opened = host->grab().toImage();
    NyTest::enter(*theme(page, QStringLiteral("Dark steam")));
    // A short wait before grabbing the hovered state.
    QTest::qWait(50);
    const QImage hovered = host->grab().toImage();
    // For a 260 x 640 grab the sheet is 10 + 260 + 10 + 260 + 10 = 550 wide and 640 + 20 = 660
    // high.
    QImage sheet(opened.width() * 2 + 30, opened.height() + 20, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(10, 10, opened);
    painter.drawImage(opened.width() + 20, 10, hovered);
    painter.end();
    // The platform name in the file name keeps sheets from different platforms apart.
    const QString name = QStringLiteral("theme-page-sheet-") + QGuiApplication::platformName() + QStringLiteral(".png");
    QVERIFY(sheet.save(NyTest::outputFolder() + QLatin1Char('/') + name));
    // The hover is never left, so the previewed theme is still the current one.
    QCOMPARE(currentTheme(), QStringLiteral("Dark steam"));
}

NY_TEST_MAIN(tst_NyThemeList)
#include "tst_NyThemeList.moc"
