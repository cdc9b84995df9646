// NY_SCREENSHOTS: drawTheSheet
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyConfirmItemList.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyItemWidget.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QTest>

using namespace NyContactListTest;

namespace {

// Counts the pixels for which the predicate holds, visiting every column of every row; an empty
// image gives zero. Below, it checks that each grabbed view holds some of the blocked contact's
// red.
int countMatching(const QImage& image, const std::function<bool(const QColor&)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Paints a 96x96 portrait in the given colour, with a lighter head circle and a lighter body
// ellipse. It saves the portrait as a PNG under nyData/nyTest and returns the relative path, so
// the path can be set as a contact picture.
QString drawnPhoto(const QString& name, const QColor& colour)
{
    const QString path = QStringLiteral("nyData/nyTest/") + name + QStringLiteral(".png");
    // The folder is made first because QImage::save does not create directories; without it the
    // save fails and the contact is given the path of a file that does not exist.
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour.lighter(150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(28, 12, 40, 40));
    // The body ellipse runs past the bottom edge (56 + 80 > 96), so only its upper part is drawn.
    painter.drawEllipse(QRect(12, 56, 72, 80));
    painter.end();
    image.save(path);
    return path;
}

}

// One list of five contacts in the small, medium and large layouts, with a
// blocked contact, a contact in a conversation and an open delete
// confirmation, for people to look at.
class tst_NyContactListSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }

    // Builds five contacts and shows the same list in the small, medium and large layouts. It
    // checks each list's height and order, then opens a delete confirmation. Finally it writes the
    // screenshot and looks for the blocked red in every view.
    void drawTheSheet()
    {
        NyMasterUser identity(nullptr);
        RecordingAccount account(&identity);
        NyContactUser* ann = listedContact(&account, QStringLiteral("Ann Martin"), Online);
        ann->setStatusString(QStringLiteral("At the office until six"));
        ann->setPicture(drawnPhoto(QStringLiteral("ann"), QColor(70, 130, 190)));
        NyContactUser* bob = listedContact(&account, QStringLiteral("Bob (blocked)"), Away);
        bob->setBlocked(true);
        NyContactUser* carl = listedContact(&account, QStringLiteral("Carl in a chat"), Busy);
        carl->setInConversation(true);
        carl->setPicture(drawnPhoto(QStringLiteral("carl"), QColor(190, 110, 60)));
        NyContactUser* dora = listedContact(&account, QStringLiteral("Dora"), Offline);
        NyContactUser* eve = listedContact(&account, QStringLiteral("eve"), Online);
        eve->setPicture(drawnPhoto(QStringLiteral("eve"), QColor(90, 170, 90)));
        const QVector<NyContactUser*> contacts { ann, bob, carl, dora, eve };

        QWidget window;
        window.setWindowTitle(QStringLiteral("Contact lists"));
        auto* column = new QVBoxLayout(&window);
        column->setSpacing(6);
        QVector<NyContactView_widget*> views;
        const int sides[] = { 16, 32, 48 };
        const char* const titles[] = { "Small", "Medium", "Large" };
        for (int mode = 0; mode < 3; ++mode) {
            auto* title = new QLabel(QString::fromLatin1(titles[mode]), &window);
            column->addWidget(title);
            auto* view = new NyContactView_widget(&window);
            view->setFixedWidth(280);
            column->addWidget(view);
            for (NyContactUser* contact : contacts)
                view->model.AddContact(contact, contact != eve);
            // Rows after the first come in through the timed queue, so the test waits up to three
            // seconds for all five.
            QVERIFY(QTest::qWaitFor([view] { return view->contactItems().size() == 5; }, 3000));
            view->model.setItemMode(mode);
            view->model.setPictureSize(QSize(sides[mode], sides[mode]));
            views.append(view);
        }
        column->addStretch(1);
        window.resize(300, 560);
        window.show();
        QCoreApplication::processEvents();

        // In these three layouts the row height is the picture side plus 4. For example, five
        // medium rows give a total height of 5 * 36 = 180.
        const int heights[] = { 20, 36, 52 };
        for (int mode = 0; mode < 3; ++mode) {
            QCOMPARE(views.at(mode)->model.totalHeight, 5 * heights[mode]);
            QStringList order;
            for (NyContactItem* row : views.at(mode)->contactItems())
                order.append(row->getContact()->getNick());
            // The two Online contacts come first, Ann Martin before eve, because nicks compare
            // regardless of case. Then come Away, Busy and Offline.
            QCOMPARE(order, (QStringList { "Ann Martin", "eve", "Bob (blocked)", "Carl in a chat", "Dora" }));
        }

        // The confirmation is opened in the medium view before the screenshot, so the sheet shows
        // it; the check after saving confirms that its widget is still visible.
        NyContactItem* doraRow = views.at(1)->model.findItem(dora);
        doraRow->onDeleteClicked();
        QVERIFY(doraRow->getConfirmDelete());
        QVERIFY(NyTest::saveScreenshot(window, QStringLiteral("contact-list-sheet")));
        QVERIFY(doraRow->currentItemWidget()->isVisible());

        // In the red that reads on the page.
        NyStyle* style = NyStyle::instance();
        const QColor blockedRed = style->getBlockedColor(style->rowGrounds(false));
        for (NyContactView_widget* view : views) {
            const QImage picture = view->grab().toImage();
            const int red = countMatching(picture, [&blockedRed](const QColor& c) {
                // A pixel counts when its red is within 30 of the reference and both green and
                // blue are below 70. More than five such pixels in a view means the blocked nick
                // was drawn in red.
                return qAbs(c.red() - blockedRed.red()) < 30 && c.green() < 70 && c.blue() < 70;
            });
            QVERIFY2(red > 5, "the blocked nick is red");
        }
        qInfo("contact list sheet written to %s",
              qPrintable(QDir(NyTest::outputFolder()).filePath(QStringLiteral("contact-list-sheet.png"))));
        // Rows are cleared and pending deletions flushed while the contacts, which live on the
        // stack, still exist.
        for (NyContactView_widget* view : views)
            view->model.Clear();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyContactListSheet)
#include "tst_NyContactListSheet.moc"
