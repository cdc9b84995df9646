#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One writer call per entry: "open NAME", "value NAME TEXT", "close".
void runWriter(const QString& path, const QString& root, const QStringList& calls)
{
    NyXmlWriter writer(path, root);
    for (const QString& call : calls) {
        const QString op = call.section(QLatin1Char(' '), 0, 0);
        if (op == QLatin1String("open"))
            writer.openElement(call.section(QLatin1Char(' '), 1, 1));
        else if (op == QLatin1String("value"))
            writer.writeValue(call.section(QLatin1Char(' '), 1, 1), call.section(QLatin1Char(' '), 2));
        else if (op == QLatin1String("close"))
            writer.closeElement();
    }
}

}

class tst_NyXmlWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QDir("nyData/nyUsers").removeRecursively();
        QVERIFY(QDir().mkpath("nyData/nyUsers"));
    }

    void layout_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("profile list") << QStringList{ "open global_user", "value directory_name globalUser", "close" }
                                      << declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n"
                                                       "</global_user>\n</user_list>\n";
        QTest::newRow("no profile") << QStringList{} << declaration + "<user_list>\n</user_list>\n";
        QTest::newRow("two profiles")
            << QStringList{ "open global_user", "value directory_name globalUser", "close",
                            "open global_user", "value directory_name globalUser1", "close" }
            << declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n</global_user>\n"
                             "<global_user>\n<directory_name>globalUser1</directory_name>\n</global_user>\n</user_list>\n";
        QTest::newRow("empty value is a start and an end tag")
            << QStringList{ "value login " }
            << declaration + "<user_list>\n<login></login>\n</user_list>\n";
        // The writer closes what the caller left open; the file stays well-formed.
        QTest::newRow("group left open")
            << QStringList{ "open global_user", "value directory_name globalUser" }
            << declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n"
                             "</global_user></user_list>\n";
        QTest::newRow("text stays UTF-8") << QStringList{ "value nick Zoë ♥" }
                                          << declaration + "<user_list>\n<nick>Zo\xc3\xab \xe2\x99\xa5</nick>\n</user_list>\n";
    }

    // Every stored file shares this layout byte for byte: the loaders and the
    // files already on disk depend on it.
    void layout()
    {
        QFETCH(QStringList, calls);
        QFETCH(QByteArray, expected);
        const QString path = QStringLiteral("nyData/nyUsers/userList.xml");
        runWriter(path, QStringLiteral("user_list"), calls);
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes, expected);
        QVERIFY(!bytes.contains('\r'));
    }

    void markupRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("less-than") << QStringLiteral("<") << QByteArray("&lt;");
        QTest::newRow("ampersand") << QStringLiteral("&") << QByteArray("&amp;");
        QTest::newRow("markup") << QStringLiteral("<b>Tom & Jerry</b>") << QByteArray("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");
        QTest::newRow("entity text") << QStringLiteral("&amp;") << QByteArray("&amp;amp;");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void markupRoundTrips()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, escaped);
        const QString path = QStringLiteral("nyData/nyUsers/globalUser.xml");
        {
            NyXmlWriter writer(path, QStringLiteral("global_user"));
            writer.writeValue(QStringLiteral("login"), text);
            writer.writeValue(QStringLiteral("nick"), QStringLiteral("after"));
        }
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes.contains("<login>" + escaped), bytes.constData());
        if (!text.isEmpty())
            QVERIFY(!bytes.contains(text.toUtf8() + "</login>"));

        NyXmlReader reader(path);
        QCOMPARE(reader.getValue(QStringLiteral("login")), text);
        QCOMPARE(reader.getValue(QStringLiteral("nick")), QStringLiteral("after"));
    }

    void overwritingALongerFileLeavesNothingBehind()
    {
        const QString path = QStringLiteral("nyData/nyUsers/userList.xml");
        writeRaw(path, declaration + "<user_list>\n" + QByteArray(20000, 'x') + "\n</user_list>\n");
        runWriter(path, QStringLiteral("user_list"), { "open global_user", "value directory_name globalUser", "close" });
        QCOMPARE(readAll(path), declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n"
                                              "</global_user>\n</user_list>\n");
        // No temporary file is left beside it.
        QCOMPARE(QDir("nyData/nyUsers").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{ "userList.xml" });
    }

    // Until the writer is done the old file stays whole: a crash in the
    // middle of a save never leaves a cut profile.
    void oldFileStaysWholeUntilTheWriterCloses()
    {
        const QString path = QStringLiteral("nyData/nyUsers/userList.xml");
        const QByteArray old = declaration + "<user_list>\n<global_user>\n<directory_name>old</directory_name>\n"
                                             "</global_user>\n</user_list>\n";
        writeRaw(path, old);
        {
            NyXmlWriter writer(path, QStringLiteral("user_list"));
            for (int i = 0; i < 2000; ++i)
                writer.writeValue(QStringLiteral("directory_name"), QStringLiteral("new%1").arg(i));
            QCOMPARE(readAll(path), old);
        }
        QVERIFY(readAll(path).contains("<directory_name>new1999</directory_name>\n</user_list>\n"));
    }

    void writerInAMissingFolderCreatesNothing()
    {
        const QString path = QStringLiteral("nyData/nyMissing/userList.xml");
        NyLog::instance();
        const QStringList before = QDir("nyData").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        {
            NyXmlWriter writer(path, QStringLiteral("user_list"));
            writer.openElement(QStringLiteral("global_user"));
            writer.writeValue(QStringLiteral("directory_name"), QStringLiteral("globalUser"));
            writer.closeElement();
            writer.close();
            writer.close();
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(QStringLiteral("nyData/nyMissing")));
        QCOMPARE(QDir("nyData").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    void closeIsFinal()
    {
        const QString path = QStringLiteral("nyData/nyUsers/userList.xml");
        {
            NyXmlWriter writer(path, QStringLiteral("user_list"));
            writer.writeValue(QStringLiteral("a"), QStringLiteral("1"));
            writer.close();
            // Calls after the file is complete change nothing.
            writer.writeValue(QStringLiteral("b"), QStringLiteral("2"));
            writer.openElement(QStringLiteral("c"));
            writer.closeElement();
        }
        QCOMPARE(readAll(path), declaration + "<user_list>\n<a>1</a>\n</user_list>\n");
    }
};

NY_TEST_MAIN(tst_NyXmlWriter)
#include "tst_NyXmlWriter.moc"
