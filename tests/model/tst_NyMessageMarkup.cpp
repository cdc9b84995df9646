/*
 * Tests NyMessageMarkup in both directions: write wraps escaped text in nested font-family,
 * bubble-color and bubble-textColor spans, and applyTo reads a received message's look into a
 * NyContactUser and returns the copy to show. Each reading test builds a fresh sender through
 * freshSender, so every change is measured from #112233, #445566 and "Before". The test account
 * and the contact controller are set up once for the class, and the account is released before the
 * controller is killed.
 */
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The look a message carries: written around the user's text, read back
// into the sender's bubble colour, text colour and font.
class tst_NyMessageMarkup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyTestAccount> account;

    // Returned as a raw pointer; each caller takes ownership in a unique_ptr.
    NyContactUser* freshSender()
    {
        auto* sender = new NyContactUser(account.get(), CONTACT_ACCOUNT);
        sender->setLogin(QStringLiteral("zoe@localhost"));
        sender->setColor(QColor(0x11, 0x22, 0x33));
        sender->setTextColor(QColor(0x44, 0x55, 0x66));
        sender->setFontFamily(QStringLiteral("Before"));
        return sender;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        account = std::make_unique<NyTestAccount>();
    }

    void cleanupTestCase()
    {
        // Released before the controller is killed, the reverse of the order of creation.
        account.reset();
        NyContactController::kill();
    }

    void writesThreeSpansAroundTheEscapedText()
    {
        NyMasterUser identity;
        identity.setFontFamily(QStringLiteral("Arial"));
        identity.setColor(Qt::white);
        identity.setTextColor(Qt::black);
        // & becomes &amp;, < becomes &lt; and the newline <br/>; the spans nest font, bubble
        // colour and text colour from outside in.
        QCOMPARE(identity.formatMessage(QStringLiteral("a<b&c\nd")),
                 QStringLiteral("<span style='font-family: Arial;'><span style='bubble-color: #ffffff;'>"
                                "<span style='bubble-textColor: #000000;'>a&lt;b&amp;c<br/>d</span></span></span>"));
    }

    void writerEscapes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QColor>("bubble");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // An existing entity is escaped again, so &lt; shows as typed.
        QTest::newRow("closing angle and entity") << "Arial" << QColor(Qt::white) << "x>y &lt;"
            << "<span style='font-family: Arial;'><span style='bubble-color: #ffffff;'>"
               "<span style='bubble-textColor: #000000;'>x&gt;y &amp;lt;</span></span></span>";
        // An empty family still writes the key with nothing after it; components under 16 get two
        // digits, so 1, 10 and 15 give #010a0f.
        QTest::newRow("small components get a leading zero") << "" << QColor(1, 10, 15) << "hi"
            << "<span style='font-family: ;'><span style='bubble-color: #010a0f;'>"
               "<span style='bubble-textColor: #000000;'>hi</span></span></span>";
        // Quotes, semicolons and angle brackets are dropped from the family, so it cannot close
        // the style attribute or the span, or start another rule.
        QTest::newRow("a quote or semicolon cannot leave the family")
            << "Evil'; color: #ff0000;\"><img src='x'>" << QColor(Qt::white) << "t"
            << "<span style='font-family: Evil color: #ff0000img src=x;'><span style='bubble-color: #ffffff;'>"
               "<span style='bubble-textColor: #000000;'>t</span></span></span>";
        // Each newline becomes its own <br/>, so empty lines survive.
        QTest::newRow("two line breaks") << "Arial" << QColor(Qt::white) << "a\n\nb"
            << "<span style='font-family: Arial;'><span style='bubble-color: #ffffff;'>"
               "<span style='bubble-textColor: #000000;'>a<br/><br/>b</span></span></span>";
    }

    void writerEscapes()
    {
        QFETCH(QString, family);
        QFETCH(QColor, bubble);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NyMessageMarkup::write(family, bubble, Qt::black, text), expected);
    }

    // Each row: a received message, then the sender's bubble colour, text
    // colour and family afterwards (the sender starts as #112233, #445566,
    // "Before"), and the copy to show.
    void readsTheSendersLook_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("bubble");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("shown");

        const QString own = NyMessageMarkup::write(QStringLiteral("Verdana"), QColor(0xab, 0xcd, 0xef),
                                                   QColor(0x10, 0x20, 0x30), QStringLiteral("hi"));
        // Markup written by write is read back whole: all three values change and the copy shown
        // is the input unchanged.
        QTest::newRow("own markup keeps its bubble colour") << own << "#abcdef" << "#102030" << "Verdana" << own;
        // When a text colour is found without a bubble colour, the bubble reads back as white, as
        // in the XHTML-IM row too; rows that find no colour keep #112233.
        QTest::newRow("font tag with COLOR") << "<font COLOR=\"#ff0000\">red</font>" << "#ffffff" << "#ff0000"
                                             << "Before" << "<font COLOR=\"#ff0000\">red</font>";
        // background is taken as the bubble colour and rewritten as bubble-color in the copy
        // shown.
        QTest::newRow("span with background")
            << "<span style='background: #00ff00;'>green</span>" << "#00ff00" << "#445566" << "Before"
            << "<span style='bubble-color: #00ff00;'>green</span>";
        // When both are present, the FONT FACE family is taken over the inner font-family.
        QTest::newRow("FONT FACE wins over font-family")
            << "<FONT FACE=\"Courier\"><span style='font-family: Times;'>x</span></FONT>" << "#112233"
            << "#445566" << "Courier" << "<FONT FACE=\"Courier\"><span style='font-family: Times;'>x</span></FONT>";
        // Only six-digit # values count as colours, so #fff changes nothing.
        QTest::newRow("a short # value is no colour") << "<span style='color: #fff;'>x</span>" << "#112233"
                                                      << "#445566" << "Before"
                                                      << "<span style='color: #fff;'>x</span>";
        QTest::newRow("XHTML-IM colour") << "<span style=\"color: #0000ff;\">blue</span>" << "#ffffff"
                                         << "#0000ff" << "Before" << "<span style=\"color: #0000ff;\">blue</span>";
        QTest::newRow("plain text changes nothing") << "just words: color" << "#112233" << "#445566" << "Before"
                                                    << "just words: color";
        // Keys match only as whole names: xcolor and background-image are ignored.
        QTest::newRow("a key inside a longer name is not the key")
            << "<span style='xcolor: #ff0000; background-image: #00ff00;'>x</span>" << "#112233" << "#445566"
            << "Before" << "<span style='xcolor: #ff0000; background-image: #00ff00;'>x</span>";
        // A colour must follow its key: color: red has no # value, and the later #ff0000 in the
        // text is not taken.
        QTest::newRow("a colour far from its key is not its value")
            << "<span style='color: red;'>see #ff0000</span>" << "#112233" << "#445566" << "Before"
            << "<span style='color: red;'>see #ff0000</span>";
    }

    void readsTheSendersLook()
    {
        QFETCH(QString, html);
        QFETCH(QString, bubble);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(QString, shown);
        std::unique_ptr<NyContactUser> sender(freshSender());
        QCOMPARE(NyMessageMarkup::applyTo(*sender, html), shown);
        QCOMPARE(sender->getColor().name(), bubble);
        QCOMPARE(sender->getTextColor().name(), text);
        QCOMPARE(sender->getFont().family(), family);
    }

    // A message only says what changed: colours that stay raise no signal.
    void unchangedColoursRaiseNoSignal()
    {
        // The written colours equal the sender's starting ones, so neither colour signal may fire,
        // although the family A differs.
        std::unique_ptr<NyContactUser> sender(freshSender());
        QSignalSpy colour(sender.get(), &NyUser::userColorUpdate);
        QSignalSpy text(sender.get(), &NyContactUser::contact_textUpdate);
        NyMessageMarkup::applyTo(*sender, NyMessageMarkup::write(QStringLiteral("A"), QColor(0x11, 0x22, 0x33),
                                                                 QColor(0x44, 0x55, 0x66), QStringLiteral("x")));
        QCOMPARE(colour.count(), 0);
        QCOMPARE(text.count(), 0);
    }

    // Whatever a peer sends, the reader ends, keeps to what it can read and
    // takes no family it would not write back safely.
    void hostileInput_data()
    {
        QTest::addColumn<QString>("html");
        // The repeat counts keep each row near 1 MiB; color: has six characters, so 1048576 / 6
        // gives 174762 copies.
        const int mb = 1 << 20;
        QTest::newRow("1 MB of one key") << QString(QStringLiteral("color:")).repeated(mb / 6);
        QTest::newRow("1 MB of keys without values") << QString(QStringLiteral("<span style='color")).repeated(mb / 19);
        QTest::newRow("unclosed tags") << QString(QStringLiteral("<font COLOR=\"#")).repeated(mb / 14);
        QTest::newRow("deep nesting") << QString(QStringLiteral("<span style='bubble-color: #0a0b0c;'>")).repeated(20000)
                                             + QStringLiteral("x");
        // A family value that never ends, a million characters long.
        QTest::newRow("1 MB family") << QStringLiteral("<span style='font-family: ") + QString(mb, QLatin1Char('A'));
        QTest::newRow("1 MB face") << QStringLiteral("<FONT FACE=\"") + QString(mb, QLatin1Char('B')) + QStringLiteral("\">");
    }

    void hostileInput()
    {
        QFETCH(QString, html);
        std::unique_ptr<NyContactUser> sender(freshSender());
        const QString shown = NyMessageMarkup::applyTo(*sender, html);
        // The copy shown keeps the input's length, so nothing in these rows is rewritten or
        // dropped.
        QCOMPARE(shown.size(), html.size());
        // Whatever family is read stays within maxFamilyLength.
        QVERIFY(sender->getFont().family().size() <= NyMessageMarkup::maxFamilyLength);
        // The run of A's is not taken as a family at all, not even cut short, so none of it
        // reaches formatMessage's output.
        QVERIFY(!sender->formatMessage(QStringLiteral("x")).contains(QLatin1String("<span style='font-family: A")));
    }
};

NY_TEST_MAIN(tst_NyMessageMarkup)
#include "tst_NyMessageMarkup.moc"
