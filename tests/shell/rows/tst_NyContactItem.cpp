#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyPaintedInk.h"
#include "NyTestSupport.h"
#include "NyThemeTables.h"

#include "contacts/menus/NyUser_menuList.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyConfirmItemList.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"
#include "shell/NyViewServices.h"
#include "shell/cards/NyUserCover_widget.h"
#include "shell/cards/NyUserPopUpWidget.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyContactListTest;

namespace {

const QColor flashGreen(0, 200, 0);
const QColor red(255, 0, 0);

// One shown list of one identity's account.
struct List {
    NyMasterUser identity{ nullptr };
    RecordingAccount account{ &identity };
    NyContactView_widget view;
    NyContactModel& model = view.model;
    List()
    {
        // Away from the pointer, which would hover the rows.
        view.move(400, 400);
        view.resize(300, 200);
        view.show();
    }
    ~List()
    {
        model.Clear();
        NyTest::flushDeletes();
    }
    NyContactItem* add(NyContactUser* contact, bool quiet = true)
    {
        model.AddContact(contact, quiet);
        (void)QTest::qWaitFor([&] { return model.findItem(contact) && !model.isQueueRunning(); }, 2000);
        return model.findItem(contact);
    }
};

// The row as the delegate paints it, on white or on the colour given, 300
// pixels wide.
QImage paintRow(NyContactItem* row, const QColor& page = Qt::white)
{
    const int height = row->heightForWidth(300);
    QImage image(300, height, QImage::Format_ARGB32);
    image.fill(page);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, height);
    row->draw(&painter, option, QModelIndex());
    painter.end();
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

int countNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 40)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// The rightmost column of an area that is not white.
int rightmostInk(const QImage& image, const QRect& area)
{
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (!near(image.pixelColor(x, y), Qt::white, 30))
                return x;
    return -1;
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::MouseButtons()
                                         : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}

class tst_NyContactItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    void cleanup()
    {
        // A test that took the views' services away leaves them as the
        // program has them for the next.
        NyTest::installAppServices();
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    void heights_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("height");
        QTest::newRow("small, 16 pixels") << 0 << 16 << 20;
        QTest::newRow("small, 48 pixels forced") << 0 << 48 << 52;
        QTest::newRow("medium, 32 pixels") << 1 << 32 << 36;
        QTest::newRow("large, 32 pixels") << 2 << 32 << 42;
        QTest::newRow("large, 48 pixels") << 2 << 48 << 52;
        QTest::newRow("unknown layout") << 3 << 16 << 20;
        QTest::newRow("identity's default") << -1 << -1 << 36;
    }

    void heights()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        QFETCH(int, height);
        List list;
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("ann"), Online));
        if (mode >= 0)
            row->setDisplayMode(mode);
        if (side >= 0)
            row->setPictureSize(QSize(side, side));
        QCOMPARE(row->heightForWidth(300), height);
        QCOMPARE(row->height(), height);
        QCOMPARE(list.model.totalHeight, height);
    }

    // A blocked contact's red, in the shade that reads on the row, wins over
    // hover and flash; white while hovered; green while flashing; the
    // style's text colour otherwise.
    void nickColour_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("flashing");
        QTest::addColumn<QString>("expected");
        for (int mode = 0; mode < 3; ++mode) {
            const QByteArray m = "mode " + QByteArray::number(mode) + ", ";
            QTest::newRow(m + "plain") << mode << false << false << false << "black";
            QTest::newRow(m + "flash") << mode << false << false << true << "green";
            QTest::newRow(m + "hover over flash") << mode << false << true << true << "white";
            QTest::newRow(m + "blocked, flashing") << mode << true << false << true << "red";
            QTest::newRow(m + "blocked, hovered") << mode << true << true << false << "red";
        }
    }

    void nickColour()
    {
        QFETCH(int, mode);
        QFETCH(bool, blocked);
        QFETCH(bool, hovered);
        QFETCH(bool, flashing);
        QFETCH(QString, expected);
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("Wwwwwwww"), Online);
        contact->setBlocked(blocked);
        NyContactItem* row = list.add(contact, !flashing);
        row->noMoreButton = true;
        row->setDisplayMode(mode);
        row->setPictureSize(QSize(16, 16));
        if (hovered)
            row->onEnter();
        const QImage image = paintRow(row);
        // The nick's place in each layout.
        const QRect nick = mode == 0 ? QRect(16, 2, 100, 16) : QRect(row->height() + 2, 2, 100, 16);
        NyStyle* style = NyStyle::instance();
        const QColor blockedRed = style->getBlockedColor(style->rowGrounds(hovered));
        const QColor colours[] = { Qt::black, flashGreen, Qt::white, blocked ? blockedRed : red };
        const QStringList names { "black", "green", "white", "red" };
        const int wanted = int(names.indexOf(expected));
        QVERIFY2(countNear(image, nick, colours[wanted], 70) >= 5, qPrintable(expected));
        for (int other = 0; other < 4; ++other)
            if (other != wanted && other != 2 && other != 0)
                QCOMPARE(countNear(image, nick, colours[other], 20), 0);
    }

    // A blocked contact's nick reads on what the row paints it on, in every
    // theme: the page's background at rest (read from the painted row) and
    // the item colours under the pointer; it stays a red.
    void blockedNickReadsInEveryTheme_data()
    {
        NyThemeTables::addThemeRows(true);
    }

    void blockedNickReadsInEveryTheme()
    {
        QFETCH(QString, theme);
        QFETCH(bool, hovered);
        const NyThemeTables::AppliedTheme applied(theme);
        NyStyle* style = NyStyle::instance();
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("Wwwwwwww"), Online);
        contact->setBlocked(true);
        NyContactItem* row = list.add(contact);
        row->noMoreButton = true;
        row->setDisplayMode(1);
        if (hovered)
            row->onEnter();
        // On the page, as the list body shows it.
        const QImage image = paintRow(row, style->backgroundColor);
        image.save(NyTest::outputFolder() + QStringLiteral("/contactItem-blocked-%1%2.png")
                                                .arg(theme, hovered ? QStringLiteral("-hovered") : QString()));
        const QRect place(row->height() + 2, 2, 100, 16);
        const QColor shown = style->getBlockedColor(style->rowGrounds(hovered));
        QCOMPARE(shown.hue(), 0);
        if (!hovered) {
            const NyPaintedInk nick = NyPaintedInk::of(image, place);
            QVERIFY2(nick.inkNear(shown), qPrintable(nick.ink.name() + QStringLiteral(" for ") + shown.name()));
            QVERIFY2(nick.contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                          .arg(nick.ink.name(), nick.background.name())
                                                          .arg(nick.contrast, 0, 'f', 2)));
            return;
        }
        // Under the pointer the row is a gradient of the item colours, which
        // has no one colour to read the nick against.
        QVERIFY(countNear(image, place, shown, 12) >= 5);
        for (const QColor& ground : { style->getItemTopColor(), style->getItemBottomColor() })
            QVERIFY2(NyTheme::contrast(shown, ground) >= 4.5, qPrintable(shown.name() + QStringLiteral(" on ") + ground.name()));
    }

    // In a conversation the chat icon takes the status dot's place, and the
    // status line moves right by the icon's width less the dot's box.
    void chatIconMovesTheStatusLine()
    {
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Away);
        NyContactItem* row = list.add(contact);
        const QRect statusLine(40, 18, 259, 16);
        const int before = rightmostInk(paintRow(row), statusLine);
        QSignalSpy repaints(&list.model, &QAbstractItemModel::dataChanged);
        contact->setInConversation(true);
        QCOMPARE(repaints.count(), 1);
        const int after = rightmostInk(paintRow(row), statusLine);
        QVERIFY(before > 0);
        QCOMPARE(after - before, list.model.getChatIcon().width() - 8);
        QCOMPARE(list.model.getChatIcon().width(), 16);
    }

    // Without a status message the status line says the status's name.
    void emptyStatusShowsTheStatusName()
    {
        List list;
        NyContactUser* plain = listedContact(&list.account, QStringLiteral("ann"), Busy);
        NyContactUser* named = listedContact(&list.account, QStringLiteral("ann"), Busy, QStringLiteral("x@y"));
        named->setStatusString(NyUser::getStatusName(Busy));
        NyContactItem* a = list.add(plain);
        NyContactItem* b = list.add(named);
        QVERIFY(!NyUser::getStatusName(Busy).isEmpty());
        QCOMPARE(paintRow(a), paintRow(b));
    }

    // A nick or status message that looks like markup is drawn as it is written.
    void markupInTextsIsPlainText()
    {
        List list;
        NyContactUser* tagged = listedContact(&list.account, QStringLiteral("<b>ann</b>"), Away);
        tagged->setStatusString(QStringLiteral("<img src=x>"));
        NyContactItem* row = list.add(tagged);
        row->setDisplayMode(2);
        const QImage image = paintRow(row);
        QVERIFY(countNear(image, QRect(48, 2, 250, 15), Qt::black, 60) > 20);
        QVERIFY(countNear(image, QRect(48, 34, 250, 8), NyStyle::instance()->softTextColor, 30) > 5);
    }

    // A double click opens the conversation, unless the list switched that
    // off; every release reports a click.
    void doubleClick_data()
    {
        QTest::addColumn<bool>("noConversation");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("contact list") << false << QStringList { "open ann@localhost select" };
        QTest::newRow("About page") << true << QStringList();
    }

    void doubleClick()
    {
        QFETCH(bool, noConversation);
        QFETCH(QStringList, calls);
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactItem* row = list.add(contact);
        row->noConversation = noConversation;
        int clicks = 0;
        int doubles = 0;
        connect(row, &NyContactItem::contactClicked, this, [&](NyContactUser& c) { clicks += &c == contact; });
        connect(row, &NyContactItem::contactDoubleClicked, this, [&](NyContactUser& c) { doubles += &c == contact; });

        const QPoint at(150, 10);
        QWidget* port = list.view.viewport();
        sendMouse(port, QEvent::MouseButtonPress, at);
        sendMouse(port, QEvent::MouseButtonRelease, at);
        sendMouse(port, QEvent::MouseButtonDblClick, at);
        sendMouse(port, QEvent::MouseButtonRelease, at);
        QCOMPARE(list.account.calls, calls);
        QCOMPARE(doubles, 1);
        // Qt's list view hands the release that ends a double click to no row.
        QVERIFY(clicks >= 1);
    }

    // The pointer on the picture asks for the pop-up; the host shows a new
    // one each time and the row deletes it on the host's hide.
    void popUpOnThePicture()
    {
        QWidget master;
        NyQuickView panel(&master);
        NyDynamicInterface host(&panel);
        List list;
        list.model.dynamicInterface = &host;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactItem* row = list.add(contact);
        HoverRecorder hover;
        hover.watch(row);
        QCOMPARE(row->pictureZone(), QRect(QPoint(2, 0), QPoint(33, 35)));

        // Through the list view, as the pointer moves.
        sendMouse(list.view.viewport(), QEvent::MouseMove, QPoint(150, 10));
        QVERIFY(!row->getUserPopUp());
        sendMouse(list.view.viewport(), QEvent::MouseMove, QPoint(10, 10));
        QCOMPARE(hover.requests, QStringList { "show" });
        QPointer<NyUserPopUpWidget> first = row->getUserPopUp();
        QVERIFY(first);
        QCOMPARE(panel.contentWidget(), first.data());
        QCOMPARE(first->getUser(), contact);

        row->onMouseMove(QPoint(150, 10));
        QCOMPARE(hover.requests, (QStringList { "show", "hide" }));
        QVERIFY(first);
        QTRY_VERIFY(!first);

        row->onMouseMove(QPoint(10, 10));
        QPointer<NyUserPopUpWidget> second = row->getUserPopUp();
        QVERIFY(second);

        // A double click on the picture hides it at once; leaving the
        // picture afterwards asks again.
        row->onDoubleClick();
        QVERIFY(!second);
        QVERIFY(row->isOverPicture());
        row->onMouseMove(QPoint(150, 10));
        QCOMPARE(hover.requests, (QStringList { "show", "hide", "show", "instant", "hide" }));
        QCOMPARE(list.account.calls, QStringList { "open ann@localhost select" });
    }

    // In the small layout the picture is at the right.
    void smallLayoutPictureZone()
    {
        List list;
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("ann"), Online));
        row->setDisplayMode(0);
        row->setPictureSize(QSize(16, 16));
        QCOMPARE(row->pictureZone(), QRect(QPoint(300 - 16 - 2, 0), QPoint(297, 19)));
    }

    // Without a host the row asks, and nothing is made.
    void noHostNoPopUp()
    {
        List list;
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("ann"), Online));
        HoverRecorder hover;
        hover.watch(row);
        row->onMouseMove(QPoint(10, 10));
        row->onLeave();
        QCOMPARE(hover.requests, (QStringList { "show", "hide" }));
        QVERIFY(!row->getUserPopUp());
        QVERIFY(!row->isOverPicture());
    }

    void moreButtonPlace_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("small") << 0;
        QTest::newRow("medium") << 1;
        QTest::newRow("large") << 2;
    }

    // The "+" shows while the row is hovered, at the right (left of the
    // picture in the small layout), centred on the row.
    void moreButtonPlace()
    {
        QFETCH(int, mode);
        List list;
        list.add(listedContact(&list.account, QStringLiteral("ann"), Online));
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("bob"), Online));
        row->setDisplayMode(mode);
        row->onEnter();
        QPointer<NyButtonWidget> button = row->getMoreButton();
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), &list.view);
        QVERIFY(button->isVisible());
        const int picture = row->pictureSize().width();
        const int expectedX = 300 - button->width() - 2 - (mode == 0 ? picture + 2 : 0);
        QCOMPARE(button->x(), expectedX);
        const int top = list.model.itemTop(row);
        QCOMPARE(top, 36);
        QCOMPARE(button->y(), top + row->height() / 2 - button->height() / 2 - 1);

        row->onLeave();
        QVERIFY(!row->getMoreButton());
        NyTest::flushDeletes();
        QVERIFY(!button);

        row->noMoreButton = true;
        row->onEnter();
        QVERIFY(!row->getMoreButton());
    }

    // The pointer on a row's "+", a pop-up's veil comes over the window:
    // the "+" goes, and Qt is never asked to deliver an event to nobody.
    void moreButtonGoesQuietlyUnderAVeil()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("null receiver")));
        // The list inside a window, as in the program: the veil covers the
        // window, so the pointer leaves the whole list.
        QWidget window;
        List list;
        list.view.setParent(&window);
        list.view.setGeometry(0, 0, 300, 200);
        window.setGeometry(400, 400, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("bob"), Online));
        const QPoint away = QCursor::pos();
        const auto back = qScopeGuard([away] { QCursor::setPos(away); });
        QTRY_VERIFY((NyTest::pointAt(*list.view.viewport(),
                                     QPoint(150, list.model.itemTop(row) + row->height() / 2)),
                     row->getMoreButton()));
        QPointer<NyButtonWidget> button = row->getMoreButton();
        QTRY_VERIFY((NyTest::pointAt(*button, button->rect().center()), button->underMouse()));
        std::unique_ptr<QWidget> veil(NyTest::coverWindow(window));
        QVERIFY(!row->getMoreButton());
        NyTest::flushDeletes();
        QVERIFY(!button);
    }

    // "+" opens the contact menu titled with the nick; "Delete user" opens
    // the confirmation over the row; "x" closes it and changes nothing.
    void menuAndConfirmation()
    {
        List list;
        list.identity.setPhotoSize(48, 48);
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        contact->setPicture(NyModelFixture::ownPicture());
        NyContactItem* row = list.add(contact);
        row->onEnter();
        QVERIFY(row->getMoreButton());
        Q_EMIT row->getMoreButton()->buttonClicked(*row->getMoreButton());
        QPointer<NyContextualView> view = row->getContextualView();
        QPointer<NyUser_menuList> menu = qobject_cast<NyUser_menuList*>(row->getUserMenu());
        QVERIFY(view && menu);
        QVERIFY(view->isVisible());
        QCOMPARE(view->title, QStringLiteral("ann"));
        QVERIFY(view->maximumWidth() <= 200);
        row->onMoreClicked();
        QCOMPARE(row->getContextualView(), view.data());

        QVERIFY(menu->getDeleteItem());
        Q_EMIT menu->getDeleteItem()->itemClicked(*menu->getDeleteItem());
        QVERIFY(!view->isVisible());
        QVERIFY(!row->getContextualView());
        NyConfirmItemList* confirm = row->getConfirmDelete();
        QVERIFY(confirm);
        NyItemWidget* cover = row->currentItemWidget();
        QVERIFY(cover && cover->isVisible());
        QCOMPARE(cover->parentWidget(), &list.view);
        QCOMPARE(cover->y(), list.model.itemTop(row));
        QCOMPARE(confirm->questionText->getText(), QStringLiteral("ann"));
        QVERIFY(confirm->questionText->getFont().bold());
        QCOMPARE(confirm->yesButton->textWidget->getText(), QStringLiteral("Delete"));
        QCOMPARE(confirm->noButton->textWidget->getText(), QStringLiteral("x"));
        QCOMPARE(confirm->picture->path, contact->getPicture());
        QCOMPARE(confirm->pictureSize, QSize(48, 48));
        QCOMPARE(row->height(), cover->height());
        row->onDeleteClicked();
        QCOMPARE(row->getConfirmDelete(), confirm);
        NyTest::flushDeletes();
        QVERIFY(!view && !menu);

        Q_EMIT confirm->noButton->buttonClicked(*confirm->noButton);
        QVERIFY(!row->getConfirmDelete());
        QVERIFY(!row->currentItemWidget());
        QVERIFY(list.account.calls.isEmpty());
        QCOMPARE(list.model.findItem(contact), row);
        row->onConfirmDeleteClicked(0);
        QVERIFY(list.account.calls.isEmpty());
    }

    // The contact menu comes from the views; a row whose program installed
    // none shows its "+" but opens nothing, and can still be deleted.
    void noMenuWithoutTheViews()
    {
        NyViewServices::clear();
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactItem* row = list.add(contact);
        row->onEnter();
        QVERIFY(row->getMoreButton());
        Q_EMIT row->getMoreButton()->buttonClicked(*row->getMoreButton());
        QVERIFY(!row->getUserMenu());
        QVERIFY(!row->getContextualView());
        row->onDeleteClicked();
        QVERIFY(row->getConfirmDelete());
        row->onConfirmDeleteClicked(1);
        NyTest::installAppServices();
        Q_EMIT row->getMoreButton()->buttonClicked(*row->getMoreButton());
        QVERIFY(qobject_cast<NyUser_menuList*>(row->getUserMenu()));
        QVERIFY(row->getContextualView());
    }

    // "Delete" asks the account to remove the contact, and its row goes with it.
    void confirmedDeletion()
    {
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactItem* row = list.add(contact);
        row->onDeleteClicked();
        NyConfirmItemList* confirm = row->getConfirmDelete();
        QVERIFY(confirm);
        QVERIFY(!confirm->questionText->getFont().bold() || row->displayMode() != 0);
        Q_EMIT confirm->yesButton->buttonClicked(*confirm->yesButton);
        QCOMPARE(list.account.calls, QStringList { "delete ann@localhost" });
        NyTest::flushDeletes();
        QVERIFY(!list.model.findItem(contact));
        QCOMPARE(list.model.contactItems().size(), 0);
    }

    // Any new measure of the list closes an open confirmation as "x": here
    // another contact joins the list.
    void newRowClosesTheConfirmation()
    {
        List list;
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("bob"), Online));
        row->setDisplayMode(0);
        row->onDeleteClicked();
        QVERIFY(row->getConfirmDelete());
        QVERIFY(!row->getConfirmDelete()->questionText->getFont().bold());
        list.add(listedContact(&list.account, QStringLiteral("ann"), Online));
        QVERIFY(!row->getConfirmDelete());
        QVERIFY(!row->currentItemWidget());
        QVERIFY(list.account.calls.isEmpty());
    }

    // A change of the contact flashes the nick for five seconds, counted
    // from the last change; then the flash and the list's flash clock stop.
    void flashEndsAndStops()
    {
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactItem* row = list.add(contact, true);
        QVERIFY(!row->isFlashing());
        contact->setNick(QStringLiteral("anna"));
        QVERIFY(row->isFlashing());
        QCOMPARE(row->getFlashColor(), flashGreen);
        QVERIFY(list.model.isFlashClockRunning());
        // Flashed again a second later, it flashes five seconds from then.
        const qint64 firstEnd = row->flashEndsAt();
        QTest::qWait(1000);
        contact->setNick(QStringLiteral("annie"));
        QVERIFY(row->flashEndsAt() >= firstEnd + 900);
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        QTRY_VERIFY_WITH_TIMEOUT(!row->isFlashing(), NyContactItem::flashTime + 3000);
        QVERIFY(sinceSecond.elapsed() >= NyContactItem::flashTime - 300);
        QVERIFY(!list.model.isFlashClockRunning());
        QSignalSpy repaints(&list.model, &QAbstractItemModel::dataChanged);
        QTest::qWait(200);
        QCOMPARE(repaints.count(), 0);
    }

    // Each change flashes; a new picture fades in; blocking repaints.
    void changesOfTheContact()
    {
        List list;
        NyContactUser* contact = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactItem* row = list.add(contact, true);
        QSignalSpy repaints(&list.model, &QAbstractItemModel::dataChanged);
        contact->setBlocked(true);
        QCOMPARE(repaints.count(), 1);
        QVERIFY(!row->isFlashing());
        contact->setStatusString(QStringLiteral("away for lunch"));
        QVERIFY(row->isFlashing());
        contact->setPicture(NyModelFixture::ownPicture(QStringLiteral("other")));
        QVERIFY(row->isFlashing());
    }

    // Clearing a row with its menu, confirmation and pop-up open takes them all.
    void clearTakesEverythingAlong()
    {
        QWidget master;
        NyQuickView panel(&master);
        NyDynamicInterface host(&panel);
        List list;
        list.model.dynamicInterface = &host;
        NyContactItem* row = list.add(listedContact(&list.account, QStringLiteral("ann"), Online));
        row->onEnter();
        row->onMouseMove(QPoint(10, 10));
        row->onMoreClicked();
        row->onDeleteClicked();
        QPointer<NyUserPopUpWidget> popUp = row->getUserPopUp();
        QPointer<NyContextualView> view = row->getContextualView();
        QPointer<NyUser_menuList> menu = qobject_cast<NyUser_menuList*>(row->getUserMenu());
        QPointer<NyConfirmItemList> confirm = row->getConfirmDelete();
        QPointer<NyButtonWidget> button = row->getMoreButton();
        QVERIFY(popUp && view && menu && confirm && button);
        list.model.Clear();
        QVERIFY(!popUp);
        NyTest::flushDeletes();
        QVERIFY(!view && !menu && !confirm && !button);
        QVERIFY(host.eventsOf(row).isEmpty());
    }
};

NY_TEST_MAIN(tst_NyContactItem)
#include "tst_NyContactItem.moc"
