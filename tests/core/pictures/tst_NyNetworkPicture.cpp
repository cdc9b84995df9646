/*
 * Checks NyNetworkPicture::isAcceptable against pictures built in memory, crafted files from
 * NyPictureTest, and inputs that are not pictures at all. Each data row is checked twice, once as
 * raw bytes and once as a file on disk, so both overloads must give the same verdict. A last test
 * gives paths that hold no readable picture.
 */
#include "NyPictureTestSupport.h"
#include "NyTestSupport.h"

#include "core/pictures/NyNetworkPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

// A picture from the network passes a check of its header before anything
// decodes it: too large, too heavy or no picture at all, it is refused.
class tst_NyNetworkPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The 96 by 64 PNG and its JPEG copy are encoded in memory, so the accepted rows need no files
    // on disk.
    void check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("acceptable");
        QByteArray small;
        QBuffer buffer(&small);
        buffer.open(QIODevice::WriteOnly);
        QImage photo(96, 64, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        photo.save(&buffer, "PNG");
        QByteArray jpeg;
        QBuffer jpegBuffer(&jpeg);
        jpegBuffer.open(QIODevice::WriteOnly);
        photo.save(&jpegBuffer, "JPG");

        QTest::newRow("a photo") << small << true;
        QTest::newRow("a JPEG photo") << jpeg << true;
        // 2048 is the largest side that is still accepted; the next two rows go one pixel over it,
        // first in width and then in height.
        QTest::newRow("2048 by 2048") << NyPictureTest::greyPng(2048, 2048) << true;
        QTest::newRow("2049 pixels wide") << NyPictureTest::greyPng(2049, 16) << false;
        QTest::newRow("2049 pixels high") << NyPictureTest::greyPng(16, 2049) << false;
        // A grey PNG packs small, so only the claimed dimensions can refuse it, not its length in
        // bytes.
        QTest::newRow("5600 by 5600, small on disk") << NyPictureTest::greyPng(5600, 5600) << false;
        // The length is maxBytes plus the PNG's own length, so it is just over the limit whatever
        // maxBytes is.
        QTest::newRow("over 2 MB") << small + QByteArray(NyNetworkPicture::maxBytes, '\0') << false;
        QTest::newRow("not a picture") << QByteArray("<html>hello</html>") << false;
        // Twenty bytes hold the signature but not a whole header, so no size can be read and the
        // row is refused.
        QTest::newRow("a picture's first bytes only") << small.left(20) << false;
        // SVG text claims a size but is refused, so a claimed size alone does not make a picture.
        QTest::newRow("a drawing") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='9000' height='9000'/>")
                                   << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("progressive JPEG of 10,686 scans") << NyPictureTest::crafted("scans-10686.jpg") << false;
        QTest::newRow("progressive JPEG of 20 scans") << NyPictureTest::crafted("scans-20.jpg") << true;
        QTest::newRow("2048 by 2048 GIF") << NyPictureTest::crafted("flat-2048.gif") << true;
        QTest::newRow("2048 by 2048 GIF of 40 frames") << NyPictureTest::crafted("frames-2048.gif") << true;
    }

    void check()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, acceptable);
        QCOMPARE(NyNetworkPicture::isAcceptable(bytes), acceptable);
        // The file "picture" is written into the working directory and rewritten for each row, so
        // the path overload sees exactly the bytes the byte overload saw.
        QFile file(QStringLiteral("picture"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(NyNetworkPicture::isAcceptable(QStringLiteral("picture")), acceptable);
    }

    void aFolderOrNothingIsNoPicture()
    {
        // None of these paths holds a readable picture file, so each must give false rather than
        // an error.
        QVERIFY(!NyNetworkPicture::isAcceptable(QStringLiteral("nyData")));
        QVERIFY(!NyNetworkPicture::isAcceptable(QStringLiteral("no-such-file.png")));
        QVERIFY(!NyNetworkPicture::isAcceptable(QString()));
    }
};

NY_TEST_MAIN(tst_NyNetworkPicture)
#include "tst_NyNetworkPicture.moc"
