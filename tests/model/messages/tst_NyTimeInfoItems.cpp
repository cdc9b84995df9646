#include "NyConversationRows.h"
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyTimeItem.h"
#include "widgets/listmodel/NyBaseDelegate.h"
#include "widgets/listmodel/NyBaseModel.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

// The small rows between bubbles: the time stamp and the system line.
class tst_NyTimeInfoItems : public QObject
{
    Q_OBJECT

    NyConversationRows::World world;

private Q_SLOTS:
    void initTestCase() { world.prepare(); }

    void cleanupTestCase() { world.release(); }

    void timeOfDay_data()
    {
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<QString>("shown");
        QTest::newRow("five past nine") << QTime(9, 5) << "9:05";
        QTest::newRow("two in the afternoon") << QTime(14, 0) << "14:00";
        QTest::newRow("just after midnight") << QTime(0, 0, 59) << "0:00";
        QTest::newRow("last minute of the day") << QTime(23, 59, 59, 999) << "23:59";
    }

    void timeOfDay()
    {
        QFETCH(QTime, clock);
        QFETCH(QString, shown);
        NyConversationRows::setNow(clock);
        NyTimeItem row(nullptr);
        QCOMPARE(row.text().text(), shown);
        // The time of the row's making: a later clock changes nothing.
        NyConversationRows::setNow(clock.addSecs(3600));
        QCOMPARE(row.text().text(), shown);
    }

    // Bold, in the information colour of the moment, as tall as one line.
    void timeRowLook()
    {
        NyStyle* style = NyStyle::instance();
        const QColor information = style->softTextColor;
        NyTimeItem row(nullptr);
        QCOMPARE(row.text().colour, information);
        QCOMPARE(row.text().font.weight(), QFont::Bold);
        // Sizes are stable: "Arial" is drawn with its metric twin.
        QCOMPARE(QFontInfo(row.text().font).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(row.heightForWidth(300), QFontMetrics(row.text().font).height() + 2);
        QCOMPARE(row.heightForWidth(10), row.heightForWidth(3000));

        style->softTextColor = QColor(10, 120, 10);
        NyTimeItem later(nullptr);
        QCOMPARE(later.text().colour, QColor(10, 120, 10));
        QCOMPARE(row.text().colour, information);
        style->softTextColor = information;
    }

    // The text is wrapped in the information colour within the body's bounds.
    void infoText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("coloured");
        QTest::addColumn<QString>("plain");
        const QString span = QStringLiteral("<span style='color: #555555;'>");
        QTest::newRow("plain text") << "x" << span + "x</span>" << "x" << "";
        // Cleaned, a whole document is its text.
        QTest::newRow("a whole document") << "<html><head><title>t</title></head><body>x</body></html>"
                                          << span + "x</span>" << "x" << "";
        QTest::newRow("text around the body") << "a<body>b</body>c" << span + "abc</span>" << "abc" << "";
    }

    void infoText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, coloured);
        QFETCH(QString, plain);
        QCOMPARE(NyStyle::instance()->softTextColor, QColor(85, 85, 85));
        NyInfoItem row(NyHtmlSanitizer::clean(text), nullptr);
        QCOMPARE(row.text().wholeText(), shown);

        NyConversationRows::typeOut({ &row });
        row.heightForWidth(300);
        QTextDocument* document = row.textDocument(false);
        // Each piece of text in the information colour or not.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const bool grey = format.hasProperty(QTextFormat::ForegroundBrush)
                    && format.foreground().color() == QColor(85, 85, 85);
                const QString piece = it.fragment().text();
                QVERIFY2(grey ? coloured.contains(piece) : plain.contains(piece), qPrintable(piece));
            }
        QCOMPARE(document->toPlainText().size(), coloured.size() + plain.size());
    }

    // Measured for a width less 4 pixels; every typed character measures the
    // row again, and the list's height follows.
    void infoRowGrowsAsItIsTyped()
    {
        NyViewWidget view;
        NyBaseModel model(&view);
        NyBaseDelegate delegate;
        view.setModelDelegate(&model, &delegate);
        view.resize(120, 400);
        view.show();
        auto* row = new NyInfoItem(
            NyHtmlSanitizer::escape(QStringLiteral("The server says the conversation is now end to end encrypted")),
            &model);
        model.appendItem(row);
        QCOMPARE(row->measuredWidth(), 120);
        QCOMPARE(row->textWidth(), 116);
        const int empty = row->height();
        NyConversationRows::typeOut(model.items);
        QVERIFY2(row->height() > 2 * empty, qPrintable(QStringLiteral("%1 %2").arg(empty).arg(row->height())));
        QCOMPARE(model.totalHeight, row->height());
        QCOMPARE(row->textDocument(false)->textWidth(), 116.0);
    }
};

NY_TEST_MAIN(tst_NyTimeInfoItems)
#include "tst_NyTimeInfoItems.moc"
