/*
 * Checks the shared NyStyle singleton against fixed expectations: hex text for colours, status
 * colour, key and dot lookups, the painted status dots, the bubble palette and its names,
 * installation folders and file lists, the pixmap cache and the primitives the style draws.
 * initTestCase fetches the instance and calls init once, and every later slot reads the tables
 * that call built, so it has to run first. Data-driven slots pair a _data table with a body that
 * fetches its columns by name. Pictures are loaded by relative path, so several slots need the
 * program's data folder under the current directory.
 */
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "look/NyTheme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The style's tables: colours to hex text, status colours and dots, the
// bubble palette, picture folders and the widget-style overrides.
class tst_NyStyle : public QObject
{
    Q_OBJECT

private:
    NyStyle* style = nullptr;

    // Samples the pixel at the integer middle: (8, 8) for a 16x16 dot and (5, 5) for a 10x10 one,
    // inside the ball rather than its transparent corners.
    static QColor centre(const QPixmap& pixmap)
    {
        const QImage image = pixmap.toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        style = NyStyle::instance();
        // init builds the status dots, palette and folder tables read below; it runs once here, so
        // all later slots share its result.
        style->init();
    }

    void colorToHex_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("hex");
        QTest::newRow("black") << QColor(0, 0, 0) << "000000";
        QTest::newRow("orange") << QColor(255, 123, 4) << "ff7b04";
        QTest::newRow("aqua blue") << QColor(58, 177, 222) << "3ab1de";
        QTest::newRow("blue, one-digit components padded") << QColor(0, 153, 255) << "0099ff";
        // The alpha of 10 is dropped: the text stays six digits with no alpha byte.
        QTest::newRow("alpha has no effect") << QColor(255, 123, 4, 10) << "ff7b04";
        QTest::newRow("white") << QColor(Qt::white) << "ffffff";
        // Components under 16 keep a leading zero: 1, 15 and 16 give 01, 0f and 10, so each
        // component is two digits.
        QTest::newRow("small components") << QColor(1, 15, 16) << "010f10";
    }

    void colorToHex()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, hex);
        QCOMPARE(NyStyle::colorToHex(colour), hex);
    }

    void statusTables_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("dot");
        QTest::addColumn<QString>("key");
        // Dots: 0 Online, 1 Away, 2 Busy, 3 Invisible, 4 Offline.
        QTest::newRow("0 online") << 0 << QColor(0, 255, 0) << 0 << "STATUS_ONLINE";
        QTest::newRow("1 away") << 1 << QColor(255, 180, 0) << 1 << "STATUS_AWAY";
        QTest::newRow("2 busy") << 2 << QColor(255, 0, 0) << 2 << "STATUS_BUSY";
        // Idle has no dot of its own: it takes the Away dot at index 1, while its colour is a
        // translucent blue with alpha 100.
        QTest::newRow("3 idle: translucent blue, away dot") << 3 << QColor(0, 0, 255, 100) << 1 << "STATUS_IDLE";
        QTest::newRow("4 invisible") << 4 << QColor(200, 200, 200) << 3 << "STATUS_INVISIBLE";
        QTest::newRow("5 offline") << 5 << QColor(150, 150, 150) << 4 << "STATUS_OFFLINE";
        QTest::newRow("6 no status: offline grey and dot") << 6 << QColor(150, 150, 150) << 4 << "STATUS_OFFLINE";
        // Past the last named row the fallbacks differ: 6 gets offline grey and the offline dot 4,
        // but 7 gets offline grey with dot 0.
        QTest::newRow("7 out of range: offline grey, online dot") << 7 << QColor(150, 150, 150) << 0
                                                                  << "STATUS_OFFLINE";
    }

    void statusTables()
    {
        QFETCH(int, status);
        QFETCH(QColor, colour);
        QFETCH(int, dot);
        QFETCH(QString, key);
        // The raw int is cast, so rows 6 and 7 reach the lookups with values outside the named
        // statuses.
        const QColor& got = style->getStatusColor(Status(status));
        QCOMPARE(got, colour);
        QCOMPARE(got.alpha(), colour.alpha());
        QCOMPARE(style->getStatusKey(Status(status)), key);
        // Handed out by reference: the same pixmap every time.
        QCOMPARE(&style->getStatusIcon(status), &style->statusIcons.at(dot));
        QCOMPARE(&style->getSmallStatusIcon(status), &style->smallStatusIcons.at(dot));
    }

    void dotsOutsideTheTableAreOnline_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("-1") << -1;
        QTest::newRow("8") << 8;
        QTest::newRow("1000") << 1000;
    }

    void dotsOutsideTheTableAreOnline()
    {
        QFETCH(int, status);
        // Negative and large indexes both land on dot 0, so these inputs never index past the
        // five-entry tables.
        QCOMPARE(&style->getStatusIcon(status), &style->statusIcons.at(0));
        QCOMPARE(&style->getSmallStatusIcon(status), &style->smallStatusIcons.at(0));
    }

    void dotsArePaintedBallsInTheirColours()
    {
        QCOMPARE(style->statusIcons.size(), 5);
        QCOMPARE(style->smallStatusIcons.size(), 5);
        const Status order[] = { Online, Away, Busy, Invisible, Offline };
        for (int i = 0; i < 5; ++i) {
            const QPixmap& big = style->statusIcons.at(i);
            const QPixmap& small = style->smallStatusIcons.at(i);
            // last is width minus one below, so the corners checked are (15, 15) for the big dot
            // and (9, 9) for the small one.
            QCOMPARE(big.size(), QSize(16, 16));
            QCOMPARE(small.size(), QSize(10, 10));
            for (const QPixmap* dot : { &big, &small }) {
                const QImage image = dot->toImage();
                const int last = image.width() - 1;
                for (const QPoint corner : { QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last) })
                    QCOMPARE(image.pixelColor(corner).alpha(), 0);
                const QColor c = centre(*dot);
                QCOMPARE(c.alpha(), 255);
                // The shading darkens the colour but keeps its hue.
                const QColor status = style->getStatusColor(order[i]);
                // hsvHue is -1 for a colour without hue, so the grey Invisible and Offline dots
                // skip the hue check and are tested only for opacity.
                if (status.hsvHue() >= 0)
                    QVERIFY2(qAbs(c.hsvHue() - status.hsvHue()) <= 12,
                             qPrintable(QStringLiteral("dot %1 hue %2").arg(i).arg(c.hsvHue())));
            }
        }
    }

    void paletteAndNames()
    {
        // Palette and names are parallel lists, index i naming colour i; index 0 is the default
        // bubble colour, white.
        QCOMPARE(style->palette.size(), 21);
        QCOMPARE(style->paletteNames.size(), 21);
        QCOMPARE(style->palette.at(0), style->defaultBubbleColor);
        QCOMPARE(style->palette.at(0), QColor(Qt::white));
        QCOMPARE(style->paletteNames.at(0), QStringLiteral("Default Color"));
        QCOMPARE(style->palette.at(1), QColor(58, 177, 222));
        QCOMPARE(style->paletteNames.at(1), QStringLiteral("Aqua blue"));
        QCOMPARE(style->palette.at(6), QColor(255, 123, 4));
        QCOMPARE(style->paletteNames.at(6), QStringLiteral("Orange"));
        QCOMPARE(style->palette.at(17), QColor(0, 153, 255));
        QCOMPARE(style->paletteNames.at(17), QStringLiteral("Blue"));
        QCOMPARE(style->palette.at(20), QColor(191, 191, 191));
        QCOMPARE(style->paletteNames.at(20), QStringLiteral("Gray"));
        // A set of the names drops repeats, so any duplicated name would leave fewer than 21.
        QCOMPARE(QSet<QString>(style->paletteNames.begin(), style->paletteNames.end()).size(), 21);
    }

    void folders()
    {
        QCOMPARE(style->defaultPicture, QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png"));
        QCOMPARE(style->avatarFolder, QStringLiteral("nyData/nyPictures/nyDefaultAvatars/"));
        QCOMPARE(style->wallpaperFolder, QStringLiteral("nyData/nyPictures/defaultWallpapers/"));
        // Service icons are looked up by position; index 7 and index 3 pin two of the fifteen.
        QCOMPARE(style->serviceIcons.size(), 15);
        QCOMPARE(style->serviceIcons.at(7), QStringLiteral("nyData/nyPictures/jabber.png"));
        QCOMPARE(style->serviceIcons.at(3), QStringLiteral("nyData/nyPictures/gadu-gadu.png"));
        // The installation's pictures are there.
        QVERIFY(!QImage(style->defaultPicture).isNull());
        for (const QString& icon : style->serviceIcons)
            QVERIFY2(!QImage(icon).isNull(), qPrintable(icon));
        // The avatar folder must list at least one file; wallpapers below must each decode as an
        // image.
        QVERIFY(!style->getFileList(style->avatarFolder).isEmpty());
        for (const QString& file : style->getFileList(style->wallpaperFolder))
            QVERIFY2(!QImage(file).isNull(), qPrintable(file));
    }

    void fileListIsSortedWithoutFoldersLinksOrHiddenFiles()
    {
        // The temporary folder sits under the current directory so a relative path to it can be
        // passed, like the style's own relative folders.
        QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/listXXXXXX"));
        QVERIFY(dir.isValid());
        const QString folder = QDir(QDir::currentPath()).relativeFilePath(dir.path()) + QLatin1Char('/');
        // Names mix letter case and extensions, and one is hidden by its leading dot.
        for (const char* name : { "beta.png", "Alpha.png", "gamma.PNG", "Delta.jpg", ".hidden.png" }) {
            QFile file(folder + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        // A subfolder and a symbolic link are added; neither may appear in the list.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Charlie")));
        QVERIFY(QFile::link(QFileInfo(folder + QStringLiteral("beta.png")).absoluteFilePath(),
                            folder + QStringLiteral("bravo-link.png")));

        // The expected order ignores case (Alpha, beta, Delta, gamma), and each entry is the
        // folder given plus the file name; the hidden file, the folder and the link are left out.
        const QVector<QString> expected = { folder + QStringLiteral("Alpha.png"), folder + QStringLiteral("beta.png"),
                                            folder + QStringLiteral("Delta.jpg"), folder + QStringLiteral("gamma.PNG") };
        QCOMPARE(style->getFileList(folder), expected);
        // A folder that does not exist gives an empty list.
        QVERIFY(style->getFileList(folder + QStringLiteral("missing/")).isEmpty());
    }

    void pixmapsAreCachedAndMissingFilesGiveNothing()
    {
        const QPixmap icon = style->getPixmap(QStringLiteral("nyData/nyPictures/jabber.png"));
        QCOMPARE(icon.size(), QSize(32, 32));
        // An equal cacheKey shows the second call returned the cached pixmap, not a fresh load.
        QCOMPARE(style->getPixmap(QStringLiteral("nyData/nyPictures/jabber.png")).cacheKey(), icon.cacheKey());
        // A path with no file gives a null pixmap.
        QVERIFY(style->getPixmap(QStringLiteral("nyData/nyPictures/none.png")).isNull());
    }

    void noFrameOrFocusRectangleAndAntialiasingOn()
    {
        // The elements the style swallows leave the image untouched.
        for (QStyle::PrimitiveElement e : { QStyle::PE_Frame, QStyle::PE_FrameFocusRect, QStyle::PE_FrameLineEdit }) {
            // A fresh transparent image per element, so any pixel drawn would raise its alpha
            // above zero.
            QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QStyleOptionFrame option;
            option.rect = QRect(0, 0, 40, 20);
            // Enabled with focus, so a frame or focus rectangle would normally be drawn.
            option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
            option.lineWidth = 1;
            style->drawPrimitive(e, &option, &painter, nullptr);
            // Even for elements it swallows, drawPrimitive leaves antialiasing on in the painter
            // it was given.
            QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
            painter.end();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QCOMPARE(image.pixelColor(x, y).alpha(), 0);
        }
    }

    void lineEditWithTheStyleHasNoFrame()
    {
        // A widget does not own the style set on it: this one outlives the edit.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        // The edit under Fusion is the control: its top edge must differ from the base colour,
        // proving the scan can see a frame.
        QLineEdit framed;
        framed.setStyle(fusion.get());
        QLineEdit plain;
        plain.setStyle(style);
        for (QLineEdit* edit : { &framed, &plain }) {
            edit->resize(120, 24);
            // A white palette gives both edits the same known Base colour.
            edit->setPalette(QPalette(Qt::white));
        }
        const QImage framedImage = framed.grab().toImage();
        const QImage plainImage = plain.grab().toImage();
        const QColor base = plain.palette().color(QPalette::Base);
        // Along the edges the styled edit shows its base colour only.
        int framedDiffers = 0;
        // Columns 4 to 115 stay clear of the corners; rows 0 and 23 are the top and bottom edges
        // of the 24-pixel-high edit.
        for (int x = 4; x < 116; ++x) {
            QCOMPARE(plainImage.pixelColor(x, 0).rgb(), base.rgb());
            QCOMPARE(plainImage.pixelColor(x, 23).rgb(), base.rgb());
            framedDiffers += framedImage.pixelColor(x, 0).rgb() != base.rgb();
        }
        QVERIFY(framedDiffers > 0);
    }
};

NY_TEST_MAIN(tst_NyStyle)
#include "tst_NyStyle.moc"
