/*
 * Tests how NyPageList pages move between hosts and keep their back and forward links. TestPage
 * builds one label each time it is shown. RecordingHost logs every slot call and keeps a body of
 * widgets. Each case shows a page with host.show, then drives it by emitting setPage, calling
 * GoBack, GoForward, stepBack or stepForward, changing flags, or destroying pages. It then
 * compares the host log, the shown page and the links. The NyPageController singleton is state
 * shared across cases, and the registry and address-reuse cases query it with contains.
 */
#include "NyTestSupport.h"

#include "widgets/pages/NyPageController.h"
#include "widgets/pages/NyPageList.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <new>

// A page as the program's concrete pages are written: it builds one widget
// each time it is shown and follows the destructor rule.
class TestPage : public NyPageList
{
    Q_OBJECT
public:
    explicit TestPage(const QString& name)
    {
        setObjectName(name);
    }

    // Only a shown page tells its host: pageDelete lets the host drop the page, then the qualified
    // DeletePage call with no next page disconnects and deletes the label. A page that is not
    // shown destroys silently, as destructionWhileNotShownTellsNoHost expects.
    ~TestPage() override
    {
        if (shown) {
            Q_EMIT pageDelete(*this);
            TestPage::DeletePage(nullptr);
        }
    }

    // The base call runs first so the host is known and connected before addWidget is emitted. A
    // fresh label is built on every showing because DeletePage deletes the previous one.
    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        label = new QLabel(objectName());
        label->setObjectName(objectName());
        Q_EMIT addWidget(*label);
    }

    // After the base call has taken the page off its host, the label is deleted and the QPointer
    // below reads null, which showingAnotherPage checks.
    void DeletePage(NyPageList* next) override
    {
        NyPageList::DeletePage(next);
        delete label;
    }

    QPointer<QLabel> label;
};

// Any object with the host slots can show a page. This one keeps a body of
// widgets and writes down every call it receives.
class RecordingHost : public QObject
{
    Q_OBJECT
public:
    // Each entry is a verb followed by the object name, so tests can compare the exact order of
    // host calls.
    QStringList log;
    QVector<QWidget*> body;
    // A QPointer, so it turns null by itself if the shown page is destroyed without a pageDelete.
    QPointer<NyPageList> current;

    // What a host's page operation does.
    void show(NyPageList& page) { onSetPage(page); }

    // Returns an empty string when no page is shown.
    QString shownName() const { return current ? current->objectName() : QString(); }

public Q_SLOTS:
    void onAddWidget(QWidget& widget, int, Qt::Alignment)
    {
        log << "add " + widget.objectName();
        body.append(&widget);
    }
    void onInsertWidget(uint index, QWidget& widget, int, Qt::Alignment)
    {
        log << "insert " + widget.objectName();
        // The index is clamped to the body size, so an out-of-range index appends at the end.
        body.insert(qMin(qsizetype(index), body.size()), &widget);
    }
    void onRemoveWidget(QWidget& widget)
    {
        log << "remove " + widget.objectName();
        body.removeAll(&widget);
    }
    void onClear()
    {
        log << "clear";
        body.clear();
    }
    // Only the current page's deletion empties the body and forgets the page; a pageDelete from
    // any other page is only logged.
    void onPageDelete(NyPageList& page)
    {
        log << "pageDelete " + page.objectName();
        if (&page == current) {
            body.clear();
            current = nullptr;
        }
    }
    // The previous page is captured before current changes. The old page's DeletePage receives the
    // new page as its next page, and the new page's CreatePage receives the old one as its
    // previous page; the back and forward links the tests check come from this exchange. When
    // nothing is shown, DeletePage is skipped, so no clear is logged.
    void onSetPage(NyPageList& page)
    {
        log << "setPage " + page.objectName();
        NyPageList* previous = current;
        if (current)
            current->DeletePage(&page);
        page.CreatePage(this, previous);
        current = &page;
    }
};

// A host that offers only part of the contract.
class PartialHost : public QObject
{
    Q_OBJECT
public:
    // Counts onClear calls, the only slot this host offers.
    int clears = 0;
public Q_SLOTS:
    void onClear() { ++clears; }
};

// A page that links one signal of its own to its host as the titled and
// footed pages do, with the texts it is given.
class LinkingPage : public NyPageList
{
    Q_OBJECT
public:
    // The texts are kept as raw pointers, not copies, so the caller's buffers must outlive the
    // page; aWrongLinkIsReported keeps its QByteArrays alive for the whole case.
    LinkingPage(const char* signal, const char* slot)
        : signal(signal)
        , slot(slot)
    {
    }

    void CreatePage(QObject* newHost, NyPageList* previous) override
    {
        NyPageList::CreatePage(newHost, previous);
        // Linking runs after the base CreatePage has set the host, so the page's signal can be
        // tied to that host's slot.
        linkToHost(signal, slot, true);
    }

    // With a correct link to onRemoveWidget, the host drops the handed widget from its body.
    void hand(QWidget& widget) { Q_EMIT handed(widget); }

Q_SIGNALS:
    void handed(QWidget& widget);

private:
    const char* signal;
    const char* slot;
};

class tst_NyPageList : public QObject
{
    Q_OBJECT

private:
    // Pages are owned through unique_ptr so a case can destroy one mid-test with reset.
    std::unique_ptr<TestPage> make(const QString& name) { return std::make_unique<TestPage>(name); }

private Q_SLOTS:
    void firstPageTakesNoBackPage()
    {
        RecordingHost host;
        auto a = make("A");
        host.show(*a);
        QCOMPARE(host.log, (QStringList{ "setPage A", "add A" }));
        QVERIFY(a->shown);
        QCOMPARE(a->host.data(), &host);
        QCOMPARE(a->backPage(), nullptr);
        QVERIFY(!a->canGoBack());

        // With no back page, neither call reaches the host: the log keeps its two entries.
        a->GoBack(0);
        a->stepBack(3);
        QCOMPARE(host.shownName(), QStringLiteral("A"));
        QCOMPARE(host.log.size(), 2);
    }

    void showingAnotherPage()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        host.show(*a);
        host.log.clear();

        // A's setPage reaches the host's onSetPage. The log shows A's DeletePage emitting clear
        // before B's label is added.
        Q_EMIT a->setPage(*b);

        QCOMPARE(host.log, (QStringList{ "setPage B", "clear", "add B" }));
        QCOMPARE(host.body.size(), 1);
        QCOMPARE(host.body.first(), b->label.data());
        QVERIFY(!a->shown);
        QVERIFY(!a->label);
        QCOMPARE(a->forwardPage(), b.get());
        QCOMPARE(b->backPage(), a.get());
        // A is off: its signals reach the host no more.
        Q_EMIT a->clear();
        QCOMPARE(host.log.size(), 3);
    }

    void goingBackToAPageWithoutBackPage()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        host.show(*a);
        Q_EMIT a->setPage(*b);

        // GoBack(0) goes back one page, here from B to A.
        b->GoBack(0);

        QCOMPARE(host.shownName(), QStringLiteral("A"));
        QVERIFY(b->goingBack);
        QVERIFY(!a->goingBack);
        // B left by going back, so it records no forward page; A, entered
        // from B, takes B as its back page and starts a new forward branch.
        QCOMPARE(b->forwardPage(), nullptr);
        QCOMPARE(a->backPage(), b.get());
        QCOMPARE(a->forwardPage(), nullptr);

        a->GoBack(0);
        QCOMPARE(host.shownName(), QStringLiteral("B"));
    }

    void forwardBranchKeptOrDropped_data()
    {
        QTest::addColumn<bool>("byForwardStep");
        QTest::newRow("forward step keeps the chain") << true;
        QTest::newRow("a new entry from the back page drops it") << false;
    }

    // Chain R, A, B, C, then back twice to A. A forward step to B keeps B's own forward page C,
    // while a fresh setPage of B drops it. Only the forward step leaves A marked goingForward.
    void forwardBranchKeptOrDropped()
    {
        QFETCH(bool, byForwardStep);
        RecordingHost host;
        auto r = make("R");
        auto a = make("A");
        auto b = make("B");
        auto c = make("C");
        host.show(*r);
        Q_EMIT r->setPage(*a);
        Q_EMIT a->setPage(*b);
        Q_EMIT b->setPage(*c);
        c->GoBack(0);
        QCOMPARE(b->forwardPage(), c.get());
        b->GoBack(0);

        QCOMPARE(host.shownName(), QStringLiteral("A"));
        QCOMPARE(a->backPage(), r.get());
        QCOMPARE(a->forwardPage(), b.get());
        QVERIFY(a->canGoForward());

        if (byForwardStep)
            a->GoForward(0);
        else
            Q_EMIT a->setPage(*b);

        QCOMPARE(host.shownName(), QStringLiteral("B"));
        QCOMPARE(a->forwardPage(), b.get());
        QCOMPARE(b->backPage(), a.get());
        QCOMPARE(b->forwardPage(), byForwardStep ? c.get() : nullptr);
        QVERIFY(!b->goingForward);
        QCOMPARE(a->goingForward, byForwardStep);
    }

    void stepBackFurther_data()
    {
        QTest::addColumn<bool>("aHasBackPage");
        QTest::newRow("A keeps its own back page") << true;
        QTest::newRow("A without back page takes D") << false;
    }

    // D's back page is B, B's is A: stepBack(1) on D shows A directly.
    void stepBackFurther()
    {
        QFETCH(bool, aHasBackPage);
        RecordingHost host;
        auto r = make("R");
        auto a = make("A");
        auto b = make("B");
        auto d = make("D");
        if (aHasBackPage) {
            host.show(*r);
            Q_EMIT r->setPage(*a);
        } else {
            host.show(*a);
        }
        Q_EMIT a->setPage(*b);
        Q_EMIT b->setPage(*d);
        host.log.clear();

        // stepBack(1) skips B, so only one setPage appears and B is never shown on the way.
        // Without R, A had no back page and takes D as one.
        d->stepBack(1);

        QCOMPARE(host.log, (QStringList{ "setPage A", "clear", "add A" }));
        QVERIFY(d->goingBack);
        QVERIFY(!b->goingBack);
        QVERIFY(!a->goingBack);
        if (aHasBackPage) {
            QCOMPARE(a->backPage(), r.get());
            QCOMPARE(a->forwardPage(), b.get());
        } else {
            QCOMPARE(a->backPage(), d.get());
            QCOMPARE(a->forwardPage(), nullptr);
        }
        QCOMPARE(d->forwardPage(), nullptr);
    }

    void furtherThanTheChainStopsAtItsEnd()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        auto c = make("C");
        host.show(*a);
        Q_EMIT a->setPage(*b);
        Q_EMIT b->setPage(*c);
        // Asking for ten steps on a chain of two stops at its first page instead of failing.
        c->GoBack(10);
        QCOMPARE(host.shownName(), QStringLiteral("A"));
    }

    void pageShownAgainInItsHost()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        host.show(*a);
        Q_EMIT a->setPage(*b);
        b->GoBack(0);
        QCOMPARE(a->backPage(), b.get());
        Q_EMIT a->setPage(*b);
        host.log.clear();

        // B is already current, so onSetPage deletes and recreates B with B itself as both next
        // and previous page. The links must stay as they were and must not point at B.
        host.show(*b);

        QCOMPARE(host.log, (QStringList{ "setPage B", "clear", "add B" }));
        QCOMPARE(b->backPage(), a.get());
        QCOMPARE(b->forwardPage(), nullptr);
        QVERIFY(b->shown);
    }

    void flags_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::newRow("acceptsForward off") << "acceptsForward";
        QTest::newRow("forwardBlocked") << "forwardBlocked";
        QTest::newRow("backEnabled off") << "backEnabled";
        QTest::newRow("backBlocked") << "backBlocked";
        QTest::newRow("forwardEnabled off") << "forwardEnabled";
    }

    // R shows A, A shows B, B goes back to A, A goes forward again, with one
    // flag set on B (or on A for the forward flags).
    void flags()
    {
        QFETCH(QString, flag);
        RecordingHost host;
        auto r = make("R");
        auto a = make("A");
        auto b = make("B");
        // Each row sets one flag before any page is shown, so it governs every later step.
        if (flag == "acceptsForward")
            b->acceptsForward = false;
        if (flag == "forwardBlocked")
            a->forwardBlocked = true;
        if (flag == "forwardEnabled")
            a->forwardEnabled = false;
        if (flag == "backEnabled")
            b->backEnabled = false;
        if (flag == "backBlocked")
            b->backBlocked = true;

        host.show(*r);
        Q_EMIT r->setPage(*a);
        Q_EMIT a->setPage(*b);
        // acceptsForward off on B, or forwardBlocked on A, keeps A from recording B as its forward
        // page. backBlocked on B keeps B from recording A as its back page.
        const bool forwardRecorded = flag != "acceptsForward" && flag != "forwardBlocked";
        QCOMPARE(a->forwardPage(), forwardRecorded ? b.get() : nullptr);
        QCOMPARE(b->backPage(), flag == "backBlocked" ? nullptr : a.get());

        b->GoBack(0);
        // GoBack is refused both when B's backEnabled is off and when backBlocked is set.
        const bool wentBack = flag != "backEnabled" && flag != "backBlocked";
        QCOMPARE(host.shownName(), wentBack ? QStringLiteral("A") : QStringLiteral("B"));
        if (flag == "backEnabled") {
            // Leaving after a choice ignores the enabled flag.
            b->stepBack(0);
            QCOMPARE(host.shownName(), QStringLiteral("A"));
        }
        // backBlocked also stops stepBack, and B stays shown, so the forward half of the case has
        // no meaning and is skipped.
        if (flag == "backBlocked") {
            b->stepBack(0);
            QCOMPARE(host.shownName(), QStringLiteral("B"));
            return;
        }

        a->GoForward(0);
        const bool wentForward = flag != "acceptsForward" && flag != "forwardBlocked" && flag != "forwardEnabled";
        QCOMPARE(host.shownName(), wentForward ? QStringLiteral("B") : QStringLiteral("A"));
        // forwardEnabled off stops only GoForward, while stepForward still goes. forwardBlocked
        // stops both.
        if (flag == "forwardEnabled") {
            a->stepForward(0);
            QCOMPARE(host.shownName(), QStringLiteral("B"));
        }
        if (flag == "forwardBlocked") {
            a->stepForward(0);
            QCOMPARE(host.shownName(), QStringLiteral("A"));
        }
    }

    void destroyedBackPage()
    {
        RecordingHost host;
        auto r = make("R");
        auto a = make("A");
        auto b = make("B");
        host.show(*r);
        Q_EMIT r->setPage(*a);
        Q_EMIT a->setPage(*b);
        QCOMPARE(b->backPage(), a.get());

        // A is not shown when destroyed. B must lose its back page and R its forward page, with no
        // host call.
        a.reset();

        QCOMPARE(b->backPage(), nullptr);
        QVERIFY(!b->canGoBack());
        b->GoBack(0);
        b->stepBack(1);
        QCOMPARE(host.shownName(), QStringLiteral("B"));
        QCOMPARE(r->forwardPage(), nullptr);
        // It still had a back page: it does not take the next one that shows it.
        Q_EMIT b->setPage(*r);
        Q_EMIT r->setPage(*b);
        QCOMPARE(b->backPage(), nullptr);
    }

    // A page made where a destroyed one lived is not the destroyed page.
    void newPageAtTheAddressOfADestroyedOne()
    {
        RecordingHost host;
        // Placement new in local storage makes the next page reuse A's exact address.
        alignas(TestPage) unsigned char storage[sizeof(TestPage)];
        auto b = make("B");
        auto* a = new (storage) TestPage(QStringLiteral("A"));
        host.show(*a);
        Q_EMIT a->setPage(*b);
        QCOMPARE(b->backPage(), a);
        // A placement-new object must be destroyed explicitly. A is not shown here, so its
        // destructor tells no host.
        a->~TestPage();

        auto* other = new (storage) TestPage(QStringLiteral("Other"));
        QCOMPARE(static_cast<void*>(other), static_cast<void*>(storage));
        QVERIFY(NyPageController::instance()->contains(other));
        // The registry holds the new object at the same address, yet B's back link stays null. The
        // link is therefore not restored by address alone.
        QCOMPARE(b->backPage(), nullptr);
        b->GoBack(0);
        QCOMPARE(host.shownName(), QStringLiteral("B"));
        QVERIFY(!other->shown);
        // Destroyed before the storage goes out of scope.
        other->~TestPage();
    }

    void destructionWhileShown()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        host.show(*a);
        Q_EMIT a->setPage(*b);
        host.log.clear();
        NyPageList* raw = b.get();

        // Destroying the shown page logs pageDelete from the destructor, then clear from
        // DeletePage. The host is left empty, the registry forgets the page, and A's forward link
        // is cleared.
        b.reset();

        QCOMPARE(host.log, (QStringList{ "pageDelete B", "clear" }));
        QVERIFY(host.body.isEmpty());
        QVERIFY(!host.current);
        QVERIFY(!NyPageController::instance()->contains(raw));
        QCOMPARE(a->forwardPage(), nullptr);

        // The host shows nothing until it is given another page.
        host.log.clear();
        // With current null, onSetPage skips DeletePage, so no clear is logged.
        host.show(*a);
        QCOMPARE(host.log, (QStringList{ "setPage A", "add A" }));
    }

    void destructionWhileNotShownTellsNoHost()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        host.show(*a);
        Q_EMIT a->setPage(*b);
        Q_EMIT b->setPage(*a);
        host.log.clear();
        // B is not shown, so its destructor emits nothing to the host; A only loses its forward
        // link.
        b.reset();
        QVERIFY(host.log.isEmpty());
        QCOMPARE(host.shownName(), QStringLiteral("A"));
        QCOMPARE(a->forwardPage(), nullptr);
    }

    void navigationGoesToTheReceiver()
    {
        RecordingHost host;
        RecordingHost receiver;
        auto a = make("A");
        auto b = make("B");
        // Set before the page is shown. The page's setPage then goes to the receiver and not to
        // the host that shows it.
        a->navigationReceiver = &receiver;
        host.show(*a);
        host.log.clear();

        Q_EMIT a->setPage(*b);

        QVERIFY(host.log.isEmpty());
        QCOMPARE(receiver.log.first(), QStringLiteral("setPage B"));
        // Taken off its host, the page no longer reaches the receiver.
        a->DeletePage(nullptr);
        receiver.log.clear();
        Q_EMIT a->setPage(*b);
        QVERIFY(receiver.log.isEmpty());
    }

    // A host without some of the slots gets no connection for them, and no
    // connect warning (the test base fails on one).
    void partialHost()
    {
        PartialHost host;
        auto a = make("A");
        // CreatePage is called directly, with no onSetPage, on a host that has only onClear.
        // Leaving emits clear exactly once, and the page keeps its host pointer after it is no
        // longer shown.
        a->CreatePage(&host, nullptr);
        a->DeletePage(nullptr);
        QCOMPARE(host.clears, 1);
        QVERIFY(!a->shown);
        QCOMPARE(a->host.data(), &host);
    }

    // A link the page gets wrong is reported, in every build: a signal the
    // page lacks, or a slot signature the host has under another argument
    // list. A slot name the host lacks altogether stays a host that does
    // not take that request.
    void aWrongLinkIsReported_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("report");
        QTest::newRow("right") << QByteArray(SIGNAL(handed(QWidget&))) << QByteArray("onRemoveWidget(QWidget&)")
                               << QString();
        QTest::newRow("slot the host lacks") << QByteArray(SIGNAL(handed(QWidget&))) << QByteArray("onSetFooter(QWidget&)")
                                             << QString();
        QTest::newRow("misspelt slot arguments") << QByteArray(SIGNAL(handed(QWidget&)))
                                                 << QByteArray("onRemoveWidget(QWidget*)")
                                                 << QStringLiteral("RecordingHost has no slot onRemoveWidget(QWidget*) "
                                                                   "but onRemoveWidget(QWidget&)");
        QTest::newRow("misspelt signal") << QByteArray(SIGNAL(hande(QWidget&))) << QByteArray("onRemoveWidget(QWidget&)")
                                         << QStringLiteral("LinkingPage has no signal hande(QWidget&)");
    }

    void aWrongLinkIsReported()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, slot);
        QFETCH(QString, report);
        RecordingHost host;
        QWidget widget;
        widget.setObjectName(QStringLiteral("w"));
        host.body.append(&widget);
        // The expected warning is registered before the page is shown, because linking happens
        // inside CreatePage.
        if (!report.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Nyvora program error: NyPageList - ") + report));
        LinkingPage page(signal.constData(), slot.constData());
        host.show(page);
        page.hand(widget);
        // Only the right row links to onRemoveWidget, so only there does handing the widget empty
        // the body.
        const bool linked = report.isEmpty() && slot.startsWith("onRemoveWidget");
        QCOMPARE(host.body.isEmpty(), linked);
    }

    void stepOnAPageNotShownAsksNobody()
    {
        RecordingHost host;
        auto a = make("A");
        auto b = make("B");
        host.show(*a);
        Q_EMIT a->setPage(*b);
        Q_EMIT b->setPage(*a);
        host.log.clear();
        // B is not shown, so its setPage is emitted once, as the spy sees, but reaches no host; B
        // is still marked goingBack.
        QSignalSpy spy(b.get(), &NyPageList::setPage);
        b->stepBack(0);
        QCOMPARE(spy.count(), 1);
        QVERIFY(b->goingBack);
        QVERIFY(host.log.isEmpty());
    }

    void registry()
    {
        NyPageController* registry = NyPageController::instance();
        auto a = make("A");
        // Construction alone registers a page, and a null pointer is never contained.
        QVERIFY(registry->contains(a.get()));
        QVERIFY(!registry->contains(nullptr));
        registry->addPage(a.get());
        registry->removePage(a.get());
        QVERIFY(!registry->contains(a.get()));
        // Removing an absent page and adding it again are accepted. Destruction still unregisters
        // a page that was added by hand.
        registry->removePage(a.get());
        registry->addPage(a.get());
        QVERIFY(registry->contains(a.get()));
        NyPageList* raw = a.get();
        a.reset();
        QVERIFY(!registry->contains(raw));
    }
};

NY_TEST_MAIN(tst_NyPageList)
#include "tst_NyPageList.moc"
