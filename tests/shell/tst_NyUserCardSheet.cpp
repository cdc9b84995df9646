/*
 * Draws one image of cards for people to look at, for three themes and seven statuses. For each
 * combination it builds a contact and an identity, shows two cards of each at heights 55 and 80,
 * checks what the status line shows, and paints each card's grab into a grid on the sheet. One
 * plate colour is kept per theme to check that themes differ, the default theme is restored, and
 * the sheet is saved as a PNG in the output folder.
 */
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "model/NyUser.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyUserGraphicWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Width of every card, and of a column on the sheet.
const int cardWidth = 260;
// Space between cards, rows and the sheet's edges.
const int gap = 8;
const QStringList themes { QStringLiteral("Default apple"), QStringLiteral("Orange jive"),
                           QStringLiteral("Dark steam") };

// The colour at the middle of a card's status ball.
QColor ballColour(NyBaseContactWidget& card)
{
    // Only the ball widget is grabbed, and its centre pixel is sampled, so the photo and the plate
    // do not affect the colour.
    const QImage image = card.statusBall->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Whether a ball colour reads as the status's colour.
bool looksLike(Status status, const QColor& c)
{
    // Grey means the three channels are within 25 of each other.
    auto grey = [&] { return qAbs(c.red() - c.green()) < 25 && qAbs(c.green() - c.blue()) < 25; };
    switch (status) {
    case Online:
        // For example, (40, 200, 60) passes: green exceeds red and blue by more than 60.
        return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
    case Away:
        return c.red() > c.blue() + 60 && c.green() > c.blue() + 40;
    case Busy:
        return c.red() > c.green() + 60 && c.red() > c.blue() + 60;
    case Idle:
        return c.blue() > c.red() + 10 && c.blue() > c.green() + 10;
    default:
        // Every status not listed above, which includes the hidden NoStatus, must read grey.
        return grey();
    }
}

}

// A picture of the identity card and the contact card at both heights, in
// three themes and every status, for people to look at. The checks make
// sure each card shows its status as it should.
class tst_NyUserCardSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void drawTheSheet()
    {
        const int statuses = 7;
        // The 80-pixel card plus the gap gives 88 per row. A theme block is 7 × 88 + 24 = 640, for
        // a sheet of 4 × 268 + 8 = 1080 by 3 × 640 + 8 = 1928 pixels.
        const int rowHeight = 80 + gap;
        const int blockHeight = statuses * rowHeight + 24;
        QImage sheet(4 * (cardWidth + gap) + gap, themes.size() * blockHeight + gap, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);

        // One connected account is shared by every identity, so every identity has a connected
        // account.
        NyTestAccount account;
        account.setStatus(SERVICE_CONNECTED);
        QVector<QColor> plateByTheme;

        for (int t = 0; t < themes.size(); ++t) {
            NyStyle::instance()->applyTheme(themes.at(t), false);
            const int top = gap + t * blockHeight;
            painter.setPen(Qt::black);
            painter.drawText(QRect(gap, top, 400, 20), Qt::AlignLeft | Qt::AlignVCenter, themes.at(t));

            for (int s = 0; s < statuses; ++s) {
                const Status status = Status(s);
                NyUser contact;
                contact.setNick(QStringLiteral("Bob Contact"));
                contact.setLogin(QStringLiteral("bob@localhost"));
                contact.setStatus(status);
                NyMasterUser identity(nullptr);
                identity.setNick(QStringLiteral("Alice Identity"));
                identity.setLogin(QStringLiteral("alice@localhost"));
                identity.accounts = { &account };
                identity.setStatus(status);
                // Only the second status gives the contact a message.
                if (s == 1)
                    contact.setStatusString(QStringLiteral("back in five minutes"));

                // Cards 0 and 1 show the contact, and 2 and 3 show the identity. Even indexes are
                // 55 high and odd ones 80.
                std::unique_ptr<NyUserGraphicWidget> cards[4] = {
                    std::make_unique<NyUserGraphicWidget>(&contact),
                    std::make_unique<NyUserGraphicWidget>(&contact),
                    std::make_unique<NyMasterUserGraphicWidget>(&identity),
                    std::make_unique<NyMasterUserGraphicWidget>(&identity),
                };
                for (int c = 0; c < 4; ++c) {
                    NyUserGraphicWidget& card = *cards[c];
                    const int height = c % 2 == 0 ? 55 : 80;
                    card.resize(cardWidth, height);
                    card.show();
                    // Lets the show and the resize take effect before the height and visibility
                    // are read.
                    QCoreApplication::processEvents();
                    QCOMPARE(card.height(), height);

                    // Status 6 hides the whole status line; any other shows
                    // the ball in its colour.
                    QCOMPARE(card.titleLabel->isVisible(), status != NoStatus);
                    if (status != NoStatus) {
                        const QColor ball = ballColour(card);
                        QVERIFY2(looksLike(status, ball),
                                 qPrintable(QStringLiteral("status %1 ball %2").arg(s).arg(ball.name())));
                    }
                    // Only the contact card at height 80 shows a subtitle, for every status.
                    QCOMPARE(card.subtitleLabel->isVisible(), c == 1);

                    const QImage picture = card.grab().toImage();
                    // The plate is drawn right of the photo, whatever the theme.
                    if (s == 0 && c == 1)
                        plateByTheme.append(picture.pixelColor(cardWidth - 20, 70));
                    // For example, theme 1, status 2, card 3 lands at x = 8 + 3 × 268 = 812, y = 8
                    // + 640 + 24 + 176 = 848.
                    painter.drawImage(gap + c * (cardWidth + gap), top + 24 + s * rowHeight, picture);
                    card.hide();
                }
                // The shared account outlives the identity, so the identity lets go of it before
                // it is destroyed at the end of the loop.
                identity.accounts.clear();
            }
        }
        painter.end();
        // Leaves the style on the first theme again.
        NyStyle::instance()->applyTheme(QStringLiteral("Default apple"), false);

        // Three themes, three plates.
        QCOMPARE(plateByTheme.size(), 3);
        // Only neighbouring themes are compared; the first and the third are not.
        QVERIFY(plateByTheme.at(0) != plateByTheme.at(1));
        QVERIFY(plateByTheme.at(1) != plateByTheme.at(2));

        const QString path = QDir(NyTest::outputFolder()).filePath(QStringLiteral("user-cards.png"));
        QVERIFY(sheet.save(path));
        qInfo("user cards written to %s", qPrintable(path));
    }
};

NY_TEST_MAIN(tst_NyUserCardSheet)
#include "tst_NyUserCardSheet.moc"
