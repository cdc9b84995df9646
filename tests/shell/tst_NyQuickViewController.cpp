/*
 * Checks that the quick-view controller's clearView empties its panel without deleting the detail
 * widget the panel showed. The singleton controller builds the panel over a master widget with
 * create, clearView runs before and after, and kill ends it.
 */
#include "NyTestSupport.h"

#include "shell/NyQuickViewController.h"
#include "widgets/boxes/NySettableLayout.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

class tst_NyQuickViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The stop sequence empties the quick view; the detail widget it showed
    // belongs to its target, which releases it.
    void clearViewEmptiesThePanel()
    {
        QWidget master;
        NyQuickViewController* controller = NyQuickViewController::instance();
        controller->clearView();
        controller->create(&master);
        QVERIFY(controller->quickView);
        QVERIFY(controller->quickView->isHidden());

        QLabel detail(QStringLiteral("detail"));
        controller->quickView->setWidget(&detail);
        QCOMPARE(controller->quickView->contentWidget(), &detail);

        controller->clearView();
        QCOMPARE(controller->quickView->contentWidget(), nullptr);
        // Both the content pointer and the layout must be empty.
        QCOMPARE(controller->quickView->layout()->count(), 0);
        // The label lives on the stack, so it is detached from any parent before kill destroys the
        // panel.
        detail.setParent(nullptr);
        NyQuickViewController::kill();
    }
};

NY_TEST_MAIN(tst_NyQuickViewController)
#include "tst_NyQuickViewController.moc"
