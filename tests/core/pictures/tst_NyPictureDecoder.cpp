#include "NyPictureTestSupport.h"
#include "NyTestSupport.h"

#include "core/pictures/NyPictureDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}

// A picture from the network is decoded once into the small copy that is
// kept of it: fitted within the side, the first frame only, and nothing at
// all for what the check refuses or what takes too long.
class tst_NyPictureDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What must decode does so on a loaded machine too: the refusals here
    // come from the checks, and the time limit has its own test.
    void initTestCase() { NyPictureDecoder::timeLimitMs = 60000; }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("a small photo keeps its size") << encoded(filled(40, 30, Qt::red), "PNG") << QSize(40, 30);
        QTest::newRow("a wide JPEG fits the side") << encoded(filled(600, 300, Qt::blue), "JPEG") << QSize(96, 48);
        QTest::newRow("a tall PNG fits the side") << encoded(filled(100, 400, Qt::blue), "PNG") << QSize(24, 96);
        QTest::newRow("flat 2048 PNG") << NyPictureTest::crafted("flat-2048.png") << QSize(96, 96);
        QTest::newRow("flat 2048 GIF") << NyPictureTest::crafted("flat-2048.gif") << QSize(96, 96);
        QTest::newRow("40 frames of 2048 GIF") << NyPictureTest::crafted("frames-2048.gif") << QSize(96, 96);
        QTest::newRow("20 scans") << NyPictureTest::crafted("scans-20.jpg") << QSize(96, 96);
        QTest::newRow("10,686 scans") << NyPictureTest::crafted("scans-10686.jpg") << QSize(0, 0);
        QTest::newRow("past 2048 pixels") << NyPictureTest::greyPng(2100, 10) << QSize(0, 0);
        QTest::newRow("no picture") << QByteArray("GIF89a, or so it says") << QSize(0, 0);
        QTest::newRow("nothing") << QByteArray() << QSize(0, 0);
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QVERIFY(!bytes.isEmpty() || QByteArray(QTest::currentDataTag()) == "nothing");
        const QImage image = NyPictureDecoder::decode(bytes, 96);
        QCOMPARE(image.size(), size);
    }

    // Of an animation, the first frame: the crafted one has frames of two
    // colours, the first of which is a grey-blue.
    void anAnimationShowsItsFirstFrame()
    {
        const QImage image = NyPictureDecoder::decode(NyPictureTest::crafted("frames-2048.gif"), 32);
        QVERIFY(!image.isNull());
        QCOMPARE(QColor(image.pixel(16, 16)), QColor(0x40, 0x80, 0xc0));
    }

    // A picture that cannot be decoded in the time given is refused.
    void tooSlowIsRefused()
    {
        QVERIFY(NyPictureDecoder::decode(NyPictureTest::crafted("flat-2048.gif"), 96, 0).isNull());
        QVERIFY(NyPictureDecoder::decode(NyPictureTest::crafted("frames-2048.gif"), 96, 1).isNull());
    }
};

NY_TEST_MAIN(tst_NyPictureDecoder)
#include "tst_NyPictureDecoder.moc"
