/*
 * Tests NyPhotoItemWidget, the row that shows one picture's file name: its text and picture path,
 * the lock that decides whether hovering offers a delete button, the enter and leave signals that
 * carry the path, the preview refresh asked for when the path changes under the pointer, and what
 * a destroyed row leaves with its NyDynamicInterface broker. Each test builds one row on the stack
 * or the heap, passing null for the second and third constructor arguments unless it needs a
 * broker. cleanup flushes deferred deletes, so buttons released with deleteLater are gone before
 * the next test starts.
 */
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "settings/NyPhotoItemWidget.h"
#include "shell/NyDynamicEvent.h"
#include "shell/NyDynamicInterface.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_NyPhotoItemWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
    }
    void cleanup() { NyTest::flushDeletes(); }

    void aRowShowsTheFileNameAndIsLocked();
    void anEmptyPathShowsTheDefaultPicture();
    void theDeleteButtonFollowsHoverAndLock();
    void aNewPathUnderThePointerRefreshesThePreview();
    void aDestroyedRowTakesItsPreviewAlong();
};

void tst_NyPhotoItemWidget::aRowShowsTheFileNameAndIsLocked()
{
    // The row's text is the file name with its suffix, so the "sunny" fixture picture shows as
    // "sunny.png".
    const QString path = NyModelFixture::ownPicture(QStringLiteral("sunny"));
    NyPhotoItemWidget item(path, nullptr, nullptr);
    QCOMPARE(item.text->getText(), QStringLiteral("sunny.png"));
    QCOMPARE(item.photoPath(), path);
    QCOMPARE(item.rowPicturePath(), path);
    // A new row starts locked, which is why hovering it below produces no delete button.
    QVERIFY(item.isLocked());
    QVERIFY(item.arrowVisible);
    QSignalSpy entered(&item, &NyPhotoItemWidget::photoItemEntered);
    QSignalSpy left(&item, &NyPhotoItemWidget::photoItemLeft);
    NyTest::enter(item);
    QVERIFY(!item.deleteButton());
    NyTest::leave(item);
    QCOMPARE(entered.count(), 1);
    // Both hover signals carry the row's picture path as their first argument, once per enter and
    // leave.
    QCOMPARE(entered.first().first().toString(), path);
    QCOMPARE(left.count(), 1);
    QCOMPARE(left.first().first().toString(), path);
}

void tst_NyPhotoItemWidget::anEmptyPathShowsTheDefaultPicture()
{
    // With an empty path the row, its picture and the hover signal all fall back to the style's
    // default picture.
    NyPhotoItemWidget item(QString(), nullptr, nullptr);
    QCOMPARE(item.rowPicturePath(), NyStyle::instance()->defaultPicture);
    QCOMPARE(item.picture->path, NyStyle::instance()->defaultPicture);
    QSignalSpy entered(&item, &NyPhotoItemWidget::photoItemEntered);
    NyTest::enter(item);
    QCOMPARE(entered.first().first().toString(), NyStyle::instance()->defaultPicture);
}

void tst_NyPhotoItemWidget::theDeleteButtonFollowsHoverAndLock()
{
    NyPhotoItemWidget item(NyModelFixture::ownPicture(), nullptr, nullptr);
    // The row must be unlocked before the pointer enters, or the hover creates no delete button.
    item.setLocked(false);
    NyTest::enter(item);
    QPointer<NyButtonWidget> button = item.deleteButton();
    QVERIFY(button);
    QCOMPARE(button->textWidget->getText(), QStringLiteral("x"));
    int deleted = 0;
    connect(&item, &NyPhotoItemWidget::photoItemDelete, this, [&](NyPhotoItemWidget& which) {
        QCOMPARE(&which, &item);
        ++deleted;
    });
    // One click emits photoItemDelete once, with the row itself as the argument.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(deleted, 1);
    // Locking a hovered row hides the existing button rather than releasing it; only leaving drops
    // it, and its deletion is deferred until flushDeletes.
    item.setLocked(true);
    QVERIFY(button->isHidden());
    item.setLocked(false);
    NyTest::leave(item);
    QVERIFY(!item.deleteButton());
    NyTest::flushDeletes();
    QVERIFY(!button);
}

void tst_NyPhotoItemWidget::aNewPathUnderThePointerRefreshesThePreview()
{
    NyPhotoItemWidget item(NyModelFixture::ownPicture(QStringLiteral("one")), nullptr, nullptr);
    QList<dynamicInterfaceOption> requests;
    connect(&item, &NyItemWidget::updateDynamicWidget, this,
            [&](QObject&, dynamicInterfaceOption option) { requests.append(option); });
    // A path change while the pointer is away asks for nothing; once the row is hovered, the same
    // change asks for exactly one DYNAMIC_INTERFACE_WIDGET_SHOW.
    item.setPhotoPath(NyModelFixture::ownPicture(QStringLiteral("two")));
    QVERIFY(requests.isEmpty());
    NyTest::enter(item);
    requests.clear();
    item.setPhotoPath(NyModelFixture::ownPicture(QStringLiteral("three")));
    QCOMPARE(requests, QList<dynamicInterfaceOption>({ DYNAMIC_INTERFACE_WIDGET_SHOW }));
}

void tst_NyPhotoItemWidget::aDestroyedRowTakesItsPreviewAlong()
{
    NyDynamicInterface broker(nullptr);
    // The broker goes in as the third argument, so hovering registers the preview as the broker's
    // current event.
    auto item = std::make_unique<NyPhotoItemWidget>(NyModelFixture::ownPicture(), nullptr, &broker);
    NyTest::enter(*item);
    QVERIFY(item->preview());
    QVERIFY(broker.currentEvent());
    // The address is kept only to query the broker after the row is gone; eventsOf takes a
    // non-const pointer, hence the const_cast.
    const QObject* gone = item.get();
    item.reset();
    QVERIFY(!broker.currentEvent());
    QVERIFY(broker.eventsOf(const_cast<QObject*>(gone)).isEmpty());
}

NY_TEST_MAIN(tst_NyPhotoItemWidget)
#include "tst_NyPhotoItemWidget.moc"
