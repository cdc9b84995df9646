/*
 * Tests the contact cards: the cover card, the pop-up that holds it, and the big photo card.
 * Pictures are solid PNG files made on demand with the size written in their names. The tests
 * check how a picture is fitted, framed and shadowed, which text and status lines show, how the
 * cards follow changes to a user, and that presses on a big photo card do not reach the widget
 * under it.
 */
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyUser.h"
#include "shell/NyUserGraphicWidget.h"
#include "shell/cards/NyBigPhotoWidget.h"
#include "shell/cards/NyUserCover_widget.h"
#include "shell/cards/NyUserPopUpWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QTest>

using namespace NyContactListTest;

namespace {

// A picture file of that size in the test's folder.
QString pictureOfSize(const QSize& size)
{
    // The name carries the size, so asking for the same size again overwrites the same file.
    const QString path = QStringLiteral("nyData/nyTest/size-%1x%2.png").arg(size.width()).arg(size.height());
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(60, 120, 200));
    image.save(path);
    return path;
}

// Counts the presses that reach it.
class Below : public QWidget
{
public:
    // Presses that arrive here, including those passed on by children that ignored them.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting stops the press from going further up.
        event->accept();
    }
};

// Sends the events straight to the widget at its centre. A press the widget ignores is passed on
// to its parent, and that is how Below counts presses.
void click(QWidget* widget)
{
    // Integer halves, for example (10, 10) for a 20 x 20 widget.
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

}

class tst_NyContactCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }

    // Traced for the rows: 400 x 200 scales by 96/400 to 96 x 48; 100 x 300 scales by 96/300 to 32
    // x 96; pictures no larger than 96 keep their size; 5000 x 1 collapses to 96 x 0.
    void fits_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide") << QSize(400, 200) << QSize(96, 48);
        QTest::newRow("a little too big") << QSize(97, 97) << QSize(96, 95);
        QTest::newRow("tall") << QSize(100, 300) << QSize(32, 96);
        QTest::newRow("small keeps its size") << QSize(50, 80) << QSize(50, 80);
        QTest::newRow("exactly the side") << QSize(96, 96) << QSize(96, 96);
        QTest::newRow("a line") << QSize(5000, 1) << QSize(96, 0);
    }

    // The cover card fits the picture into 96 x 96 in whole-number steps,
    // frames it and gives it a shadow of a sixth of its height, which the
    // text column repeats below its lines.
    void fits()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QCOMPARE(NyUserCover_widget::fittedSize(picture), shown);

        NyUser user;
        user.setNick(QStringLiteral("ann"));
        user.setPicture(pictureOfSize(picture));
        NyUserCover_widget cover(&user);
        NyPictureWidget* photo = cover.getPicture();
        // Integer sixth of the shown height: 48 gives 8, 95 gives 15, and 0 gives 0.
        const int shadow = shown.height() / 6;
        // Drawn in that box with its proportions kept.
        if (shown.height() > 0)
            QCOMPARE(photo->item.size(), picture.scaled(shown, Qt::KeepAspectRatio));
        QCOMPARE(photo->frameWidth, 2);
        QCOMPARE(photo->shadowHeight, shadow);
        // Width and height each gain 2 for the frame, and the height also gains the shadow. For
        // example, 96 x 48 gives 98 x 58.
        QCOMPARE(photo->sizeHint(), QSize(shown.width() + 2, shown.height() + shadow + 2));
        QCOMPARE(cover.getTextColumn()->count(), 4);
        // The text column keeps its four lines after fitPicture(false).
        cover.fitPicture(false);
        QCOMPARE(cover.getTextColumn()->count(), 4);
    }

    // A picture file that went away leaves a card with its texts.
    void missingPicture()
    {
        NyUser user;
        user.setNick(QStringLiteral("ann"));
        user.setLogin(QStringLiteral("ann@localhost"));
        const QString path = pictureOfSize(QSize(30, 30));
        user.setPicture(path);
        QVERIFY(QFile::remove(path));
        NyUserCover_widget cover(&user);
        // Without a readable picture only the 2-pixel frame is left.
        QCOMPARE(cover.getPicture()->sizeHint(), QSize(2, 2));
        QCOMPARE(cover.getNickText()->getText(), QStringLiteral("ann"));
        QCOMPARE(cover.getLoginText()->getText(), QStringLiteral("ann@localhost"));
    }

    // A message shows as it is, an empty message shows the status name, and NoStatus shows nothing
    // and hides the line.
    void statusLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << int(Away) << "at lunch" << "at lunch";
        QTest::newRow("no message: the status name") << int(Busy) << "" << NyUser::getStatusName(Busy);
        QTest::newRow("no status: no line") << int(NoStatus) << "" << "";
    }

    void statusLine()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        NyUser user;
        user.setStatus(Status(status));
        user.setStatusString(message);
        NyUserCover_widget cover(&user);
        // Shown because isVisible is true only for a widget whose ancestors are shown.
        cover.show();
        QCOMPARE(cover.getStatusText()->getText(), shown);
        QCOMPARE(cover.getStatusLine()->isVisible(), !shown.isEmpty());
        // Hidden because this user has no login set.
        QCOMPARE(cover.getLoginLine()->isVisible(), false);
        QCOMPARE(cover.getStatusText()->getColor(), NyTextWidget::softTextPseudoColor);
        QCOMPARE(cover.getNickText()->getSize(), 11);
        QVERIFY(cover.getNickText()->getFont().bold());
    }

    // The card follows the user: a new nick shows at once, the picture
    // fades in again, and the status dot changes with the status.
    void followsTheUser()
    {
        NyTestAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("ann"), Online);
        contact->setPicture(pictureOfSize(QSize(64, 64)));
        NyUserPopUpWidget popUp(contact);
        popUp.show();
        NyUserCover_widget* cover = popUp.getCover();
        // Fully opaque at first; a nick change starts the picture's fade again, so opacity drops
        // below 1.
        QCOMPARE(cover->getPicture()->opacity, 1.0f);
        contact->setNick(QStringLiteral("anna"));
        QCOMPARE(cover->getNickText()->getText(), QStringLiteral("anna"));
        QVERIFY(cover->getPicture()->opacity < 1.0f);
        // The dot is compared as a grabbed image before and after the status changes.
        const QImage onlineDot = cover->getStatusIcon()->grab().toImage();
        contact->setStatus(Busy);
        QVERIFY(cover->getStatusIcon()->grab().toImage() != onlineDot);
        QCOMPARE(cover->getStatusText()->getText(), NyUser::getStatusName(Busy));
        QCOMPARE(cover->getLoginText()->getText(), QStringLiteral("ann@localhost"));
        QCOMPARE(cover->getLoginLine()->isVisible(), true);
        QCOMPARE(cover->getServiceIcon()->path, account.getIcon());

        // The user card on top, high enough for its login line.
        QCOMPARE(popUp.getHeader()->getUser(), contact);
        // The header must be at least headerHeight tall so its subtitle line fits, and it sits
        // above the cover.
        QVERIFY(popUp.getHeader()->height() >= NyUserPopUpWidget::headerHeight);
        QVERIFY(popUp.getHeader()->subtitleLabel->isVisible());
        QVERIFY(popUp.getHeader()->y() < cover->y());
    }

    // Pictures of the pop-up and of the big photo card of a contact, in the
    // hover panel's width, for people to look at.
    void drawTheCards()
    {
        NyTestAccount account;
        NyContactUser* contact = listedContact(&account, QStringLiteral("Ann Martin"), Away);
        contact->setStatusString(QStringLiteral("Back at six"));
        contact->setPicture(pictureOfSize(QSize(160, 120)));
        // 250 pixels wide with no margins; the pop-up and the card are stacked in it, and the
        // panel owns both.
        QWidget panel;
        panel.setFixedWidth(250);
        auto* column = new QVBoxLayout(&panel);
        column->setContentsMargins(0, 0, 0, 0);
        auto* popUp = new NyUserPopUpWidget(contact, &panel);
        auto* card = new NyBigPhotoWidget(contact, &panel, QSize(96, 96));
        column->addWidget(popUp);
        column->addWidget(card);
        QVERIFY(NyTest::saveScreenshot(panel, QStringLiteral("contact-cards")));
        QVERIFY(popUp->getCover()->getStatusLine()->isVisible());
        QVERIFY(card->getLabelLine()->isVisible());
    }

    // A stored photo at 96 x 96: a frame and a shadow of a sixth of 96.
    void bigPhotoFromAPath()
    {
        // 120 x 120 fits to 96 x 96, the shadow is 96/6 = 16, and the size hint is 96 + 2 by 96 +
        // 16 + 2 = 98 x 114.
        NyBigPhotoWidget card(pictureOfSize(QSize(120, 120)), QStringLiteral("photo 3"), nullptr, QSize(96, 96));
        card.show();
        NyPictureWidget* photo = card.getPicture();
        QCOMPARE(photo->item.size(), QSize(96, 96));
        QCOMPARE(photo->shadowHeight, 16);
        QCOMPARE(photo->frameWidth, 2);
        QCOMPARE(photo->sizeHint(), QSize(98, 114));
        QCOMPARE(card.boxLayout()->contentsMargins(), QMargins(10, 10, 10, 10));
        QVERIFY(card.getLabelLine()->isVisible());
        QCOMPARE(card.getLabel()->text->getText(), QStringLiteral("photo 3"));
        QVERIFY(photo->y() < card.getLabelLine()->y());

        // An empty label hides the label line. A 40 x 30 picture keeps its size and gets a shadow
        // of 30/6 = 5.
        NyBigPhotoWidget unnamed(pictureOfSize(QSize(40, 30)), QString());
        unnamed.show();
        QVERIFY(!unnamed.getLabelLine()->isVisible());
        QCOMPARE(unnamed.getPicture()->item.size(), QSize(40, 30));
        QCOMPARE(unnamed.getPicture()->shadowHeight, 5);
    }

    // A busy person's card: the nick behind a ball in the busy colour.
    void bigPhotoOfAUser()
    {
        NyUser user;
        user.setNick(QStringLiteral("bob"));
        user.setStatus(Busy);
        user.setPicture(pictureOfSize(QSize(96, 96)));
        NyBigPhotoWidget card(&user, nullptr, QSize(96, 96));
        card.show();
        QCOMPARE(card.getLabel()->text->getText(), QStringLiteral("bob"));
        // The status ball is the first item in the label's layout, ahead of the nick.
        QCOMPARE(card.getLabel()->boxLayout()->itemAt(0)->widget(), card.getStatusIcon());
        QCOMPARE(card.getStatusIcon()->sizeHint(), QSize(16, 16));
        const QImage ball = card.getStatusIcon()->grab().toImage();
        // Sampled 2 pixels up and left of the centre. The test needs red to exceed both green and
        // blue by more than 60.
        const QColor centre = ball.pixelColor(ball.width() / 2 - 2, ball.height() / 2 - 2);
        QVERIFY2(centre.red() > centre.green() + 60 && centre.red() > centre.blue() + 60,
                 qPrintable(centre.name()));

        // A creator that follows the user connects the slots itself.
        card.onUserNickUpdate(QString());
        // An empty nick hides the label line, and a new nick shows it again.
        QVERIFY(!card.getLabelLine()->isVisible());
        card.onUserNickUpdate(QStringLiteral("bobby"));
        QVERIFY(card.getLabelLine()->isVisible());
        // 200 x 100 refits to 96 x 48 with a shadow of 48/6 = 8.
        card.onPictureUpdate(pictureOfSize(QSize(200, 100)));
        QCOMPARE(card.getPicture()->item.size(), QSize(96, 48));
        QCOMPARE(card.getPicture()->shadowHeight, 8);
    }

    // Clicks on the card stay on the card.
    void bigPhotoKeepsClicks()
    {
        // The card is a child of below. Presses on the card and on its picture must stop there,
        // while a plain child ignores its press, which then reaches below once.
        Below below;
        below.resize(300, 300);
        auto* card = new NyBigPhotoWidget(pictureOfSize(QSize(96, 96)), QStringLiteral("x"), &below, QSize(96, 96));
        below.show();
        click(card);
        click(card->getPicture());
        QCOMPARE(below.presses, 0);
        auto* plain = new QWidget(&below);
        plain->resize(20, 20);
        plain->show();
        click(plain);
        QCOMPARE(below.presses, 1);
    }
};

NY_TEST_MAIN(tst_NyContactCards)
#include "tst_NyContactCards.moc"
