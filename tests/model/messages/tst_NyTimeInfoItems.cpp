#include "NyConversationRows.h"
#include "NyPaintedInk.h"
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
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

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

    // Bold, in the information colour of the theme shown, as tall as one line.
    void timeRowLook()
    {
        NyStyle* style = NyStyle::instance();
        const QColor information = style->softTextColor;
        NyTimeItem row(nullptr);
        QCOMPARE(row.text().shownColour(), information);
        QCOMPARE(row.text().font.weight(), QFont::Bold);
        // Sizes are stable: "Arial" is drawn with its metric twin.
        QCOMPARE(QFontInfo(row.text().font).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(row.heightForWidth(300), QFontMetrics(row.text().font).height() + 2);
        QCOMPARE(row.heightForWidth(10), row.heightForWidth(3000));

        // A row made before the colour changed takes the new one too.
        style->softTextColor = QColor(10, 120, 10);
        NyTimeItem later(nullptr);
        QCOMPARE(later.text().shownColour(), QColor(10, 120, 10));
        QCOMPARE(row.text().shownColour(), QColor(10, 120, 10));
        style->softTextColor = information;
    }

    // The text keeps its own colours; the rest is painted in the
    // information colour.
    void infoText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("coloured");
        QTest::newRow("plain text") << "x" << "x" << "";
        // Cleaned, a whole document is its text.
        QTest::newRow("a whole document") << "<html><head><title>t</title></head><body>x</body></html>" << "x" << "";
        QTest::newRow("text around the body") << "a<body>b</body>c" << "abc" << "";
        QTest::newRow("a colour of its own") << "a<span style='color: #ff0000;'>b</span>"
                                             << "a<span style='color: #ff0000;'>b</span>" << "b";
    }

    void infoText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, coloured);
        NyInfoItem row(NyHtmlSanitizer::clean(text), nullptr);
        QCOMPARE(row.text().wholeText(), shown);
        QCOMPARE(row.text().shownColour(), NyStyle::instance()->softTextColor);

        NyConversationRows::typeOut({ &row });
        row.heightForWidth(300);
        QTextDocument* document = row.textDocument(false);
        // Only the text's own colours are written into it.
        QString inked;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                    inked += it.fragment().text();
        QCOMPARE(inked, coloured);
    }

    // Time rows, system lines and actions are painted in the information
    // colour of the theme shown: rows made before a theme change take the
    // new theme's colour at their next paint, readable on its background.
    void rowsFollowTheTheme_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("time") << "time";
        QTest::newRow("system line") << "info";
        QTest::newRow("own action") << "own action";
        QTest::newRow("a contact's plain action") << "contact action";
    }

    void rowsFollowTheTheme()
    {
        QFETCH(QString, kind);
        NyStyle* style = NyStyle::instance();
        const QString before = style->currentTheme->name;
        std::unique_ptr<NyBaseItem> row;
        if (kind == QLatin1String("time")) {
            row = std::make_unique<NyTimeItem>(nullptr);
        } else if (kind == QLatin1String("info")) {
            row = std::make_unique<NyInfoItem>(NyHtmlSanitizer::clean(QStringLiteral("bob is now away")), nullptr);
        } else {
            const bool own = kind == QLatin1String("own action");
            const QString text = own ? world.identity->formatMessage(QStringLiteral("/me waves"))
                                     : QStringLiteral("/me dances");
            auto* message = new NyMessageItem(world.identity.get(), NyHtmlSanitizer::clean(text), 1, nullptr);
            QVERIFY(message->isAction());
            row.reset(message);
        }
        NyConversationRows::typeOut({ row.get() });
        const int width = 300;
        const int height = row->heightForWidth(width);
        // The picture at the row's left edge is no text.
        const QRect text(40, 0, width - 80, height);
        const auto paint = [&] {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(style->getBackgroundColor());
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, width, height);
            row->draw(&painter, option, QModelIndex());
            painter.end();
            return NyPaintedInk::of(image, text);
        };
        for (const char* theme : { "Default apple", "Dark steam", "Default apple" }) {
            style->applyTheme(QString::fromLatin1(theme), false);
            const NyPaintedInk painted = paint();
            QVERIFY2(painted.inkNear(style->softTextColor),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(theme), painted.ink.name())));
            QVERIFY2(painted.contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(theme)).arg(painted.contrast)));
        }
        style->applyTheme(before, false);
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
