#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "contacts/page/NyContactSearchIndex.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

NyContactController* registry()
{
    return NyContactController::instance();
}

NyContactUser* contactOf(NyServiceInterpreter* account, const QString& login, const QString& nick,
                         Status status = Online)
{
    auto* contact = new NyContactUser(account, CONTACT_STORED);
    contact->setLogin(login);
    contact->setNick(nick);
    contact->setStatus(status);
    contact->setContactType(CONTACT_ACCOUNT);
    return contact;
}

QStringList nicksOf(const QVector<NyContactUser*>& contacts)
{
    QStringList nicks;
    for (const NyContactUser* contact : contacts)
        nicks.append(contact->getNick());
    return nicks;
}

// What a plain walk of the registry finds, with Qt's own case folding.
QVector<NyContactUser*> walk(const QString& text)
{
    QVector<NyContactUser*> found;
    for (int i = 0; i < registry()->count(); ++i)
        if (NyContactController::holdsText(*registry()->contactAt(i), text))
            found.append(registry()->contactAt(i));
    return found;
}

}

class tst_NyContactSearchIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    void cleanup() { QCOMPARE(registry()->count(), 0); }

    // Logins and nicks, whatever their case, in registry order (status,
    // then nick); a text never runs from a login into its nick; fields and
    // texts beyond ASCII are judged by Qt's case folding.
    void finds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("nicks");
        QTest::newRow("login, other capitals") << "BOB@" << QStringList { "Robert" };
        QTest::newRow("anywhere, registry order") << "o" << QStringList { "Jo", "Ærø", "Robert", "\u212Aim", "Zoë" };
        QTest::newRow("not across login and nick") << "TJO" << QStringList();
        QTest::newRow("a nick beyond ASCII") << "ÆRØ" << QStringList { "Ærø" };
        QTest::newRow("Kelvin sign folds to k") << "KIM" << QStringList { "\u212Aim" };
        QTest::newRow("a text beyond ASCII") << "Ë" << QStringList { "Zoë" };
        QTest::newRow("the server part") << "@LOCAL" << QStringList { "Jo", "Ærø", "\u212Aim", "Zoë" };
        QTest::newRow("nothing") << "zzz" << QStringList();
    }
    void finds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, nicks);
        NyTestAccount account;
        contactOf(&account, QStringLiteral("bob@x.org"), QStringLiteral("Robert"), Away);
        contactOf(&account, QStringLiteral("ann@localhost"), QStringLiteral("Jo"));
        contactOf(&account, QStringLiteral("aero@localhost"), QStringLiteral("Ærø"));
        contactOf(&account, QStringLiteral("kelvin@localhost"), QString::fromUtf8("\u212Aim"), Offline);
        contactOf(&account, QStringLiteral("zoe@localhost"), QString::fromUtf8("Zoë"), Offline);
        NyContactSearchIndex index;
        const QVector<NyContactUser*> found = index.find(text);
        QCOMPARE(nicksOf(found), nicks);
        QVERIFY(found == walk(text));
    }

    // The index follows the registry: contacts coming and going, a nick
    // changing, a re-sort; made in slices or at once, it finds the same.
    void followsTheRegistry()
    {
        NyTestAccount account;
        NyContactUser* ann = contactOf(&account, QStringLiteral("ann@localhost"), QStringLiteral("Ann"));
        NyContactSearchIndex index;
        QCOMPARE(nicksOf(index.find(QStringLiteral("ann"))), QStringList { "Ann" });
        NyContactUser* bo = contactOf(&account, QStringLiteral("bo@localhost"), QStringLiteral("Joanna"), Away);
        QCOMPARE(nicksOf(index.find(QStringLiteral("ann"))), (QStringList { "Ann", "Joanna" }));
        ann->setNick(QStringLiteral("Zed"));
        ann->setLogin(QStringLiteral("zed@localhost"));
        QCOMPARE(nicksOf(index.find(QStringLiteral("ann"))), QStringList { "Joanna" });
        bo->setStatus(Online);
        QCOMPARE(nicksOf(index.find(QStringLiteral("localhost"))), (QStringList { "Joanna", "Zed" }));
        index.prepare();
        QCOMPARE(nicksOf(index.find(QStringLiteral("o"))), (QStringList { "Joanna", "Zed" }));
        delete bo;
        QCOMPARE(nicksOf(index.find(QStringLiteral("o"))), QStringList { "Zed" });
        index.release();
        QCOMPARE(nicksOf(index.find(QStringLiteral("ZED"))), QStringList { "Zed" });
    }

    // Many contacts with texts of every kind, many texts: the index finds
    // what a walk of the registry finds, whether made in slices or at once;
    // a nick of a hundred thousand characters is searched like any other.
    void agreesWithAWalk()
    {
        NyTestAccount account;
        QRandomGenerator random(11);
        const QString letters = QString::fromUtf8("aAbBkK@.\u212A\u00e9\u00c9\u03c3\u03a3\u03c2 ");
        auto text = [&](int longest) {
            QString value;
            for (int n = random.bounded(0, longest + 1); n > 0; --n)
                value.append(letters.at(random.bounded(int(letters.size()))));
            return value;
        };
        for (int i = 0; i < 400; ++i)
            contactOf(&account, text(6), text(6), Status(random.bounded(6)));
        contactOf(&account, QStringLiteral("long@localhost"), QString(100000, QLatin1Char('b')) + QStringLiteral("Ka"));
        NyContactSearchIndex index;
        index.prepare();
        for (int i = 0; i < 300; ++i) {
            const QString searched = i == 0 ? QStringLiteral("bka") : text(3);
            if (searched.isEmpty())
                continue;
            QVERIFY2(index.find(searched) == walk(searched), qPrintable(searched));
        }
    }
};

NY_TEST_MAIN(tst_NyContactSearchIndex)
#include "tst_NyContactSearchIndex.moc"
