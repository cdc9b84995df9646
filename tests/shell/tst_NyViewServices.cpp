#include "NyTestSupport.h"

#include "shell/NyViewServices.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>
#include <QTest>

#include <memory>

class tst_NyViewServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { NyTest::installAppServices(); }

    // Without a menu from the views a row gets none, and asking costs
    // nothing.
    void noMenuWhileNoneIsInstalled()
    {
        NyViewServices::clear();
        QObject receiver;
        int asked = 0;
        QVERIFY(!NyViewServices::contactMenu(nullptr, &receiver, [&asked] { ++asked; }));
        QVERIFY(!NyViewServices::contactMenu(nullptr, nullptr));
        QCOMPARE(asked, 0);
    }

    // The installed maker gets what the row gives, once per call, and the
    // row gets the menu it made; clear() takes the maker away again.
    void theInstalledMakerMakesTheMenu()
    {
        QObject receiver;
        QObject* seenReceiver = nullptr;
        bool sawDelete = false;
        int made = 0;
        QPointer<NyMenuList> last;
        NyViewServices::Hooks hooks;
        hooks.contactMenu = [&](NyContactUser*, QObject* owner, const std::function<void()>& deleteAsked) {
            ++made;
            seenReceiver = owner;
            sawDelete = bool(deleteAsked);
            last = new NyMenuList;
            return last.data();
        };
        NyViewServices::install(hooks);

        int asked = 0;
        std::unique_ptr<NyMenuList> menu(NyViewServices::contactMenu(nullptr, &receiver, [&asked] { ++asked; }));
        QCOMPARE(made, 1);
        QCOMPARE(menu.get(), last.data());
        QCOMPARE(seenReceiver, &receiver);
        QVERIFY(sawDelete);
        QCOMPARE(asked, 0);

        std::unique_ptr<NyMenuList> plain(NyViewServices::contactMenu(nullptr, &receiver));
        QCOMPARE(made, 2);
        QVERIFY(plain);
        QVERIFY(!sawDelete);

        NyViewServices::clear();
        QVERIFY(!NyViewServices::contactMenu(nullptr, &receiver));
        QCOMPARE(made, 2);
    }
};

NY_TEST_MAIN(tst_NyViewServices)
#include "tst_NyViewServices.moc"
