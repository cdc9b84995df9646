/*
 * Tests a login-entry form in three parts. The first is a static splitter that turns pasted text
 * into lower-cased logins. The second is the OK path, which emits one signal per login, then a
 * confirmation, and empties the box. The third covers the cancel and close buttons and an optional
 * full-address check that puts refused logins back into the box. The Entry helper owns a shown
 * form and records every signal as a short string in arrival order, so each test compares one list
 * against the sequence it expects.
 */
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "shell/forms/NyRegisterUserWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>

namespace {

// What the entry emitted, in order: "+login", "confirm", "cancel", "refused a,b".
struct Entry {
    // A value member, built before the constructor body runs, so the connections below can target
    // it. Each connection uses the form as context, so it ends with the form.
    NyRegisterUserWidget entry;
    QStringList events;

    Entry()
    {
        // The "+" prefix marks a registered login, so it never matches one of the other three
        // event strings.
        QObject::connect(&entry, &NyRegisterUserWidget::userRegister, &entry,
                         [this](const QString& login) { events.append(QLatin1Char('+') + login); });
        QObject::connect(&entry, &NyRegisterUserWidget::userRegisterConfirm, &entry,
                         [this] { events.append(QStringLiteral("confirm")); });
        QObject::connect(&entry, &NyRegisterUserWidget::userRegisterCancel, &entry,
                         [this] { events.append(QStringLiteral("cancel")); });
        // Refused logins arrive together in one signal, so {"c", "bob"} is recorded as "refused
        // c,bob", as addressCheck expects.
        QObject::connect(&entry, &NyRegisterUserWidget::userRegisterRefused, &entry, [this](const QStringList& logins) {
            events.append(QStringLiteral("refused ") + logins.join(QLatin1Char(',')));
        });
        // The form is shown because a child of a hidden window never reports isVisible() as true,
        // and addressCheck relies on that for the error text.
        entry.resize(300, 120);
        entry.show();
    }
    void ok(const QString& text)
    {
        // The text is set directly, not typed, so only the cutting is exercised here.
        // typedLineBreaks covers keyboard input.
        entry.getTextBox()->setPlainText(text);
        QTest::mouseClick(entry.getOkButton(), Qt::LeftButton);
    }
};

}

class tst_NyRegisterUserWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }

    void cutting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("logins");
        // Trace: " Alice;bob\n\ncarol" is cut at the space, the ";" and both line ends. The empty
        // pieces are dropped and the rest is lower-cased, giving alice, bob and carol.
        QTest::newRow("example") << " Alice;bob\n\ncarol" << QStringList { "alice", "bob", "carol" };
        QTest::newRow("blank") << "ann bea" << QStringList { "ann", "bea" };
        QTest::newRow("semicolons and blank") << "ann;;; bea" << QStringList { "ann", "bea" };
        QTest::newRow("separators around") << " ;\nann\n; " << QStringList { "ann" };
        // Tabs and commas are not separators, so each of these rows stays one login.
        QTest::newRow("tab joins") << "ann\tbea" << QStringList { "ann\tbea" };
        QTest::newRow("comma joins") << "ann,bea" << QStringList { "ann,bea" };
        QTest::newRow("upper case") << "Ann@LocalHost" << QStringList { "ann@localhost" };
        // Lower-casing also covers letters outside ASCII.
        QTest::newRow("beyond ascii") << "ÉLODIE@Hôte.fr" << QStringList { QStringLiteral("élodie@hôte.fr") };
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("separators only") << " ;\n\n ;" << QStringList();
    }

    // The text is cut at spaces, ";" and line ends only; every login goes
    // out in order, lower-cased, then the confirmation; the box empties.
    void cutting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, logins);
        // The static cut is checked first, then the same text goes through the form, so the
        // signals must match the cut exactly.
        QCOMPARE(NyRegisterUserWidget::cutLogins(text), logins);
        Entry form;
        form.ok(text);
        QStringList expected;
        for (const QString& login : logins)
            expected.append(QLatin1Char('+') + login);
        expected.append(QStringLiteral("confirm"));
        QCOMPARE(form.events, expected);
        QVERIFY(form.entry.getTextBox()->toPlainText().isEmpty());
    }

    // A line break typed with Shift+Return separates logins too.
    void typedLineBreaks()
    {
        Entry form;
        QTextEdit* box = form.entry.getTextBox();
        box->setFocus();
        NyTest::typeText(box, QStringLiteral("ann@a.org"));
        // Only Shift+Return is named as a separator above. The expected list also shows that the
        // plain Return below adds a line break rather than submitting, since no event arrives
        // before the click.
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        NyTest::typeText(box, QStringLiteral("bea@b.org"));
        QTest::keyClick(box, Qt::Key_Return);
        NyTest::typeText(box, QStringLiteral("cid@c.org"));
        QTest::mouseClick(form.entry.getOkButton(), Qt::LeftButton);
        QCOMPARE(form.events, (QStringList { "+ann@a.org", "+bea@b.org", "+cid@c.org", "confirm" }));
    }

    // "Cancel" and the close button do the same: the text stays.
    void cancelKeepsTheText()
    {
        Entry form;
        form.entry.getTextBox()->setPlainText(QStringLiteral("ann@a.org"));
        // The close button's label is drawn bold.
        QVERIFY(form.entry.getCloseButton()->textWidget->getFont().bold());
        QTest::mouseClick(form.entry.getCancelButton(), Qt::LeftButton);
        QTest::mouseClick(form.entry.getCloseButton(), Qt::LeftButton);
        // Each button emits its own "cancel", and neither empties the box.
        QCOMPARE(form.events, (QStringList { "cancel", "cancel" }));
        QCOMPARE(form.entry.getTextBox()->toPlainText(), QStringLiteral("ann@a.org"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("full");
        // A full address has exactly one "@", a non-empty name and server, no "/", and no dot at
        // either end of the server part.
        QTest::newRow("plain") << "bob@localhost" << true;
        QTest::newRow("dotted server") << "bob@chat.example.org" << true;
        QTest::newRow("no at-sign") << "bob" << false;
        QTest::newRow("no name") << "@localhost" << false;
        QTest::newRow("no server") << "bob@" << false;
        QTest::newRow("two at-signs") << "bob@a@b" << false;
        QTest::newRow("resource") << "bob@localhost/home" << false;
        QTest::newRow("leading dot") << "bob@.org" << false;
        QTest::newRow("trailing dot") << "bob@org." << false;
    }

    void addresses()
    {
        QFETCH(QString, login);
        QFETCH(bool, full);
        QCOMPARE(NyRegisterUserWidget::isFullAddress(login), full);
    }

    // With the address check, the full addresses go out; the others stay
    // in the box, are named on the form and stop the confirmation. Once
    // completed they go out and the form confirms.
    void addressCheck()
    {
        Entry form;
        form.entry.setAddressCheck(true);
        QVERIFY(!form.entry.getErrorText()->isVisible());
        form.ok(QStringLiteral("a@b c ann@x.org bob"));
        QCOMPARE(form.events, (QStringList { "+a@b", "+ann@x.org", "refused c,bob" }));
        // Refused logins are written back one per line.
        QCOMPARE(form.entry.getTextBox()->toPlainText(), QStringLiteral("c\nbob"));
        QVERIFY(form.entry.getErrorText()->isVisible());
        // The error text names the refused logins joined by ", ".
        QVERIFY(form.entry.getErrorText()->getText().contains(QStringLiteral("c, bob")));

        form.events.clear();
        // Every login is full this time, so the form confirms, hides the error and empties the
        // box.
        form.ok(QStringLiteral("c@y.org bob@localhost"));
        QCOMPARE(form.events, (QStringList { "+c@y.org", "+bob@localhost", "confirm" }));
        QVERIFY(!form.entry.getErrorText()->isVisible());
        QVERIFY(form.entry.getTextBox()->toPlainText().isEmpty());

        // Nothing but names: nothing goes out.
        form.events.clear();
        form.ok(QStringLiteral("carol"));
        // A text with no full address emits only the refusal.
        QCOMPARE(form.events, QStringList { "refused carol" });
    }

    // A megabyte of pasted text: every login comes out, the longest whole.
    void hugeText()
    {
        // There are 50,000 pieces, each closed by ";". The 500,000 "x" characters follow the last
        // ";", which gives 50,001 logins, the last one kept whole at its full length.
        QString text;
        for (int i = 0; i < 50000; ++i)
            text += QStringLiteral("user%1@host.org;").arg(i);
        const QStringList logins = NyRegisterUserWidget::cutLogins(text + QString(500000, QLatin1Char('x')));
        QCOMPARE(logins.size(), 50001);
        QCOMPARE(logins.first(), QStringLiteral("user0@host.org"));
        QCOMPARE(logins.last().size(), 500000);
    }
};

NY_TEST_MAIN(tst_NyRegisterUserWidget)
#include "tst_NyRegisterUserWidget.moc"
