/*
 * A QProxyStyle over Fusion that holds the application's colours, status dots, bubble palette,
 * picture paths and themes. init fills the fixed colours and lists, builds the themes once,
 * applies "Default apple" and then paints the status dots from the status colours. applyTheme
 * copies a theme's colours into the style's own fields, records it as currentTheme and emits
 * themeApplied, while the theme getters read currentTheme directly. Those getters and the status
 * icons therefore need init to have run first; the style owns the themes and deletes them when
 * destroyed.
 */
#include "look/NyStyle.h"

#include "core/NyLog.h"
#include "core/NyRandom.h"
#include "look/NyKitServices.h"
#include "look/NyPainterController.h"
#include "look/NyTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>

namespace {

// Order of the dot lists.
enum DotIndex { DotOnline = 0, DotAway = 1, DotBusy = 2, DotInvisible = 3, DotOffline = 4 };

// Maps a status to its place in the dot lists: Idle shares the Away dot, Offline and NoStatus
// share the offline dot, and any other value falls back to the online dot, so the index is always
// 0 to 4.
int dotIndex(int status)
{
    switch (status) {
    case Online:
        return DotOnline;
    case Away:
    case Idle:
        return DotAway;
    case Busy:
        return DotBusy;
    case Invisible:
        return DotInvisible;
    case Offline:
    case NoStatus:
        return DotOffline;
    default:
        return DotOnline;
    }
}

}

NyStyle::NyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    NyLog::instance()->trace("NyStyle - NyStyle ctor\n");
}

// The themes are owned here; currentTheme is set to null after they are deleted, so it does not
// point at freed memory.
NyStyle::~NyStyle()
{
    palette.clear();
    qDeleteAll(themes);
    themes.clear();
    currentTheme = nullptr;
    smallStatusIcons.clear();
    statusIcons.clear();
}

void NyStyle::init()
{
    NyLog::instance()->trace("NyStyle - init\n");

    // backgroundColor, gradientTopColor, gradientBottomColor, borderColor, foregroundColor and
    // softTextColor are set again by applyTheme below; outlineColor, lightColor and
    // defaultBubbleColor keep these values.
    backgroundColor = QColor(210, 210, 210);
    borderColor = QColor(180, 180, 180);
    softTextColor = QColor(100, 100, 100);
    outlineColor = QColor(150, 150, 150);
    foregroundColor = Qt::black;
    lightColor = Qt::white;
    gradientTopColor = QColor(200, 200, 200);
    gradientBottomColor = QColor(150, 150, 150);
    defaultBubbleColor = Qt::white;

    onlineColor = QColor(0, 255, 0);
    awayColor = QColor(255, 180, 0);
    busyColor = QColor(255, 0, 0);
    idleColor = QColor(0, 0, 255, 100);
    invisibleColor = QColor(200, 200, 200);
    offlineColor = QColor(150, 150, 150);

    palette.clear();
    // The first entry is defaultBubbleColor, so getRandomColor can also pick it. This list and
    // paletteNames both hold 21 entries, matched by index.
    palette << defaultBubbleColor << QColor(58, 177, 222) << QColor(166, 166, 166) << QColor(110, 158, 255)
            << QColor(112, 217, 235) << QColor(255, 100, 80) << QColor(255, 123, 4) << QColor(255, 172, 247)
            << QColor(145, 226, 71) << QColor(122, 137, 160) << QColor(132, 117, 217) << QColor(201, 198, 184)
            << QColor(244, 62, 131) << QColor(109, 207, 246) << QColor(255, 144, 210) << QColor(227, 201, 227)
            << QColor(255, 204, 0) << QColor(0, 153, 255) << QColor(102, 204, 51) << QColor(202, 188, 164)
            << QColor(191, 191, 191);
    // Shown as they stand, in every language.
    paletteNames.clear();
    paletteNames << QStringLiteral("Default Color") << QStringLiteral("Aqua blue") << QStringLiteral("Graphite")
                 << QStringLiteral("Violet blue") << QStringLiteral("Dark blue green") << QStringLiteral("Blood red")
                 << QStringLiteral("Orange") << QStringLiteral("Soft pink") << QStringLiteral("Soft green")
                 << QStringLiteral("Dark gray") << QStringLiteral("Violet") << QStringLiteral("Light gray")
                 << QStringLiteral("Light pink") << QStringLiteral("Sky blue") << QStringLiteral("Pink")
                 << QStringLiteral("Purple") << QStringLiteral("Yellow") << QStringLiteral("Blue")
                 << QStringLiteral("Green") << QStringLiteral("Brown") << QStringLiteral("Gray");

    defaultPicture = QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png");
    avatarFolder = QStringLiteral("nyData/nyPictures/nyDefaultAvatars/");
    wallpaperFolder = QStringLiteral("nyData/nyPictures/defaultWallpapers/");
    serviceIcons.clear();
    // Each name becomes a path under nyData/nyPictures/ ending in ".png", for example "icq" gives
    // "nyData/nyPictures/icq.png"; the list order is the order of serviceIcons.
    for (const char* name : { "aim", "bonjour", "dotmac", "gadu-gadu", "groupwise", "gtalk", "icq", "jabber",
                              "livejournal", "msn", "qq", "sametime", "simple", "yahoo", "zephyr" })
        serviceIcons.append(QStringLiteral("nyData/nyPictures/") + QLatin1String(name) + QStringLiteral(".png"));

    // Themes are built only on the first init; a later call keeps the same NyTheme objects instead
    // of adding a second set.
    if (themes.isEmpty())
        createThemes();
    // Called without a repaint, since init runs before anything needs one; this also sets
    // currentTheme, which every theme getter below dereferences.
    applyTheme(QStringLiteral("Default apple"), false);

    // The status colours never change: the dots are painted once.
    smallStatusIcons.clear();
    statusIcons.clear();
    NyPainterController* painter = NyPainterController::instance();
    // The order here must match DotIndex, because dotIndex reads both lists at those positions:
    // Online 0, Away 1, Busy 2, Invisible 3, Offline 4.
    for (Status s : { Online, Away, Busy, Invisible, Offline }) {
        // Small dots are 10 by 10 and normal dots 16 by 16, each painted once with that status's
        // colour.
        smallStatusIcons.append(painter->statusBallPixmap(QRectF(0, 0, 10, 10), getStatusColor(s)));
        statusIcons.append(painter->statusBallPixmap(QRectF(0, 0, 16, 16), getStatusColor(s)));
    }
}

// --- Status -----------------------------------------------------------------

const QColor& NyStyle::getStatusColor(Status s) const
{
    // Unlike the dots, Idle has its own colour here; any value that is not listed, including
    // Offline, gets offlineColor.
    switch (int(s)) {
    case Online:
        return onlineColor;
    case Away:
        return awayColor;
    case Busy:
        return busyColor;
    case Idle:
        return idleColor;
    case Invisible:
        return invisibleColor;
    default:
        return offlineColor;
    }
}

const QPixmap& NyStyle::getStatusIcon(int s) const
{
    // at() needs the five dots that init paints; before init the list is empty.
    return statusIcons.at(dotIndex(s));
}

const QPixmap& NyStyle::getSmallStatusIcon(int s) const
{
    return smallStatusIcons.at(dotIndex(s));
}

QString NyStyle::getStatusKey(Status s) const
{
    switch (int(s)) {
    case Online:
        return QStringLiteral("STATUS_ONLINE");
    case Away:
        return QStringLiteral("STATUS_AWAY");
    case Busy:
        return QStringLiteral("STATUS_BUSY");
    case Idle:
        return QStringLiteral("STATUS_IDLE");
    case Invisible:
        return QStringLiteral("STATUS_INVISIBLE");
    default:
        return QStringLiteral("STATUS_OFFLINE");
    }
}

// --- Palette and colours ------------------------------------------------------

const QColor& NyStyle::getRandomColor()
{
    // Before init there is no palette; the default bubble colour is the only sane answer.
    if (palette.isEmpty())
        return defaultBubbleColor;
    // The colour comes from NyRandom::bounded called with the palette size. The returned reference
    // points into palette, so it is no longer valid once init clears the list.
    return palette.at(NyRandom::bounded(int(palette.size())));
}

// Builds six lowercase hex digits with no '#', and alpha is ignored. Each component is padded to
// two digits, so QColor(0, 153, 255) gives "0099ff" and QColor(58, 177, 222) gives "3ab1de".
QString NyStyle::colorToHex(const QColor& c)
{
    QString hex;
    for (int component : { c.red(), c.green(), c.blue() }) {
        const QString digits = QString::number(component, 16);
        if (digits.size() == 1)
            hex += QLatin1Char('0');
        hex += digits;
    }
    return hex;
}

// --- Folders and files --------------------------------------------------------

QVector<QString> NyStyle::getFileList(const QString& folder) const
{
    // Returned paths are folder plus file name with nothing placed between them, so folder must
    // end in a separator, as avatarFolder and wallpaperFolder do.
    QVector<QString> files;
    QDir dir(folder);
    // Only readable regular files are listed, sorted by name without regard to case; symbolic
    // links and subfolders are left out.
    dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries)
        files.append(folder + entry.fileName());
    return files;
}

QString NyStyle::getWallpaper() const
{
    return NyKitServices::identityWallpaper();
}

void NyStyle::setWallpaper(const QString& path)
{
    NyKitServices::setIdentityWallpaper(path);
}

QPixmap NyStyle::getPixmap(const QString& path) const
{
    QPixmap pixmap;
    // Pixmaps are cached by their path in the shared QPixmapCache.
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    const QImage image(path);
    // An image that fails to load is not cached, so each later call for that path reads the disk
    // again and again returns a null pixmap.
    if (image.isNull())
        return QPixmap();
    // The image is converted with ordered dithering for both colour and alpha.
    pixmap = QPixmap::fromImage(image, Qt::OrderedDither | Qt::OrderedAlphaDither);
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// --- Themes -----------------------------------------------------------------

void NyStyle::createThemes()
{
    const QColor black(0, 0, 0);
    const QColor border(180, 180, 180);

    // Where a theme's bars are light, the text of a hovered row is dark;
    // grey texts are as dark as a 4.5:1 contrast with their page asks.
    auto* apple = new NyTheme(QStringLiteral("Default apple"), QColor(200, 205, 210), QColor(200, 210, 220),
                              QColor(100, 130, 160), QColor(200, 200, 200), QColor(150, 150, 150), border, black, 1);
    apple->softText = QColor(85, 85, 85);
    apple->itemText = black;
    themes.append(apple);

    auto* safari = new NyTheme(QStringLiteral("Grey safari"), QColor(150, 150, 150), QColor(150, 150, 150),
                               QColor(100, 100, 100), QColor(200, 200, 200), QColor(150, 150, 150), border, black, 1);
    safari->itemTop = QColor(160, 180, 200);
    safari->itemBottom = QColor(100, 120, 160);
    safari->softText = QColor(45, 45, 45);
    safari->itemText = black;
    themes.append(safari);

    // The page of the orange and red themes was the grey of their grey
    // texts: it is a lighter grey.
    auto* jive = new NyTheme(QStringLiteral("Orange jive"), QColor(170, 170, 170), QColor(255, 200, 0),
                             QColor(255, 100, 0), QColor(150, 150, 150), QColor(100, 100, 100), border, black, 1);
    jive->softText = QColor(60, 60, 60);
    jive->itemText = black;
    themes.append(jive);
    auto* kitty = new NyTheme(QStringLiteral("Pink kitty"), QColor(255, 180, 210), QColor(255, 150, 200),
                              QColor(250, 50, 150), QColor(250, 170, 200), QColor(240, 135, 180), QColor(200, 200, 200),
                              black, 1);
    kitty->softText = QColor(80, 80, 80);
    kitty->itemText = black;
    themes.append(kitty);
    // Builds two themes that share every colour and differ only in name and in the last
    // constructor argument, 0 for "Gray deviant" and 2 for "Gloss deviant".
    for (const int type : { 0, 2 }) {
        auto* deviant = new NyTheme(type == 0 ? QStringLiteral("Gray deviant") : QStringLiteral("Gloss deviant"),
                                    QColor(185, 195, 190), QColor(80, 100, 100), QColor(80, 100, 100), QColor(55, 65, 65),
                                    QColor(55, 65, 65), QColor(120, 130, 125), QColor(60, 75, 75), type);
        deviant->softText = QColor(70, 70, 70);
        themes.append(deviant);
    }
    auto* red = new NyTheme(QStringLiteral("Red gloss"), QColor(170, 170, 170), QColor(255, 150, 0), QColor(255, 0, 0),
                            QColor(150, 150, 150), QColor(100, 100, 100), border, black, 2);
    red->softText = QColor(60, 60, 60);
    red->itemText = black;
    themes.append(red);
    auto* live = new NyTheme(QStringLiteral("Live gloss"), QColor(230, 240, 250), QColor(60, 180, 220),
                             QColor(60, 180, 220), QColor(150, 150, 150), QColor(100, 100, 100), border, black, 2);
    live->itemText = black;
    themes.append(live);

    auto* book = new NyTheme(QStringLiteral("Blue book"), QColor(255, 255, 255), QColor(59, 89, 152),
                             QColor(59, 89, 152), QColor(216, 223, 234), QColor(216, 223, 234), border, black, 0);
    book->buttonBottom = QColor(255, 255, 255);
    book->highlightText = QColor(59, 89, 152);
    themes.append(book);

    auto* steam = new NyTheme(QStringLiteral("Dark steam"), QColor(70, 70, 70), QColor(35, 35, 35), QColor(35, 35, 35),
                              QColor(105, 105, 100), QColor(105, 105, 100), QColor(100, 100, 100),
                              QColor(220, 220, 220), 2);
    steam->softText = QColor(200, 200, 200);
    steam->buttonTop = QColor(90, 90, 90);
    steam->buttonBottom = QColor(90, 90, 90);
    themes.append(steam);
}

// Linear search by exact, case-sensitive name; the first theme with that name wins and nullptr
// means no match.
NyTheme* NyStyle::findTheme(const QString& name) const
{
    for (NyTheme* theme : themes)
        if (theme->name == name)
            return theme;
    return nullptr;
}

void NyStyle::applyTheme(const QString& name, bool repaint)
{
    NyTheme* theme = findTheme(name);
    // If even the fallback theme is missing, nothing changes and no signal is emitted, so
    // currentTheme keeps whatever value it had before, which can still be null.
    if (!theme) {
        // Unknown names fall back to the first theme, quietly and without a repaint.
        const QString fallback = QStringLiteral("Default apple");
        // The recursion stops after one step, because the fallback name is checked to exist before
        // it is applied.
        if (findTheme(fallback))
            applyTheme(fallback, false);
        return;
    }
    backgroundColor = theme->background;
    gradientTopColor = theme->gradientTop;
    gradientBottomColor = theme->gradientBottom;
    borderColor = theme->border;
    foregroundColor = theme->foreground;
    softTextColor = theme->softText;
    // update() only schedules the repaint: it happens after the signal below.
    if (repaint)
        NyKitServices::repaintWindows();
    // currentTheme is set before the signal, so handlers of themeApplied, and the repaint
    // scheduled above, read the new theme through the getters.
    currentTheme = theme;
    Q_EMIT themeApplied(*theme);
}

QColor NyStyle::getBackgroundColor() const
{
    // This and every getter down to isFlatTheme dereferences currentTheme, so a theme must have
    // been applied first.
    return currentTheme->getBackgroundColor();
}

QColor NyStyle::getBarTopColor() const
{
    return currentTheme->getBarTopColor();
}

QColor NyStyle::getBarBottomColor() const
{
    return currentTheme->getBarBottomColor();
}

const QColor& NyStyle::getButtonTopColor() const
{
    return currentTheme->buttonTop;
}

const QColor& NyStyle::getButtonBottomColor() const
{
    return currentTheme->buttonBottom;
}

const QColor& NyStyle::getTextColor() const
{
    return currentTheme->highlightText;
}

const QColor& NyStyle::getItemTopColor() const
{
    return currentTheme->itemTop;
}

const QColor& NyStyle::getItemBottomColor() const
{
    return currentTheme->itemBottom;
}

const QColor& NyStyle::getItemTextColor() const
{
    return currentTheme->itemText;
}

QVector<QColor> NyStyle::rowGrounds(bool highlighted) const
{
    // A highlighted row gets the two item colours of the current theme; any other row gets the
    // single background colour.
    if (highlighted)
        return { currentTheme->itemTop, currentTheme->itemBottom };
    return { backgroundColor };
}

QColor NyStyle::getBlockedColor(const QVector<QColor>& grounds) const
{
    // Pure red is passed to NyTheme::readable together with the given ground colours, and the
    // result of that call is returned as it stands.
    return NyTheme::readable(QColor(255, 0, 0), grounds);
}

bool NyStyle::isGlossTheme() const
{
    return currentTheme->isGloss();
}

bool NyStyle::isShadedTheme() const
{
    return currentTheme->isShaded();
}

bool NyStyle::isFlatTheme() const
{
    return currentTheme->isFlat();
}

// --- Style overrides --------------------------------------------------------

void NyStyle::drawPrimitive(PrimitiveElement e, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    // Antialiasing is switched on for the painter even when the element is skipped below, and it
    // stays on after this call returns.
    if (painter)
        painter->setRenderHint(QPainter::Antialiasing, true);
    // Our widgets draw their own edges: no frames, no focus rectangles.
    if (e == PE_Frame || e == PE_FrameFocusRect || e == PE_FrameLineEdit)
        return;
    // All other elements are drawn by the Fusion style that the proxy wraps.
    QProxyStyle::drawPrimitive(e, option, painter, widget);
}

QRect NyStyle::subElementRect(SubElement e, const QStyleOption* option, const QWidget* widget) const
{
    // Every sub-element rectangle is taken unchanged from the wrapped Fusion style.
    return QProxyStyle::subElementRect(e, option, widget);
}
