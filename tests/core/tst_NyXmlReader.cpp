/*
 * Tests NyXmlReader, a forward-only reader over an XML file. getValue, findElement and isElement
 * all work on one position in streamReader, so each lookup starts where the last one stopped, and
 * anything already passed over is not found again. writeFile puts each fixture under nyData, or
 * only removes it when given a null byte array, which gives a missing file. lookups runs a small
 * script of calls on one reader and compares the results; the other tests replay the loops that
 * list and account loaders run, and check that a closed reader fails every lookup.
 */
#include "NyTestSupport.h"

#include "core/NyXmlReader.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A profile with its values in a fixed order: login, nick, status.
const QByteArray profileFile = declaration + "<global_user>\n<login>alice</login>\n<nick>Al</nick>\n"
                                             "<status>1</status>\n</global_user>\n";

const QByteArray userList = declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n"
                                          "</global_user>\n</user_list>\n";

// Builds a user list with one global_user group per folder name, in the order given.
QByteArray userListOf(const QStringList& folders)
{
    QByteArray bytes = declaration + "<user_list>\n";
    for (const QString& folder : folders)
        bytes += "<global_user>\n<directory_name>" + folder.toUtf8() + "</directory_name>\n</global_user>\n";
    return bytes + "</user_list>\n";
}

// contact groups followed by Chat groups, as an account file keeps them.
const QByteArray accountFile = declaration + "<config>\n<login>alice@localhost</login>\n"
                                             "<contact>\n<login>bob@localhost</login>\n<nick>Bob</nick>\n</contact>\n"
                                             "<contact>\n<login>carol@localhost</login>\n<nick>Carol</nick>\n</contact>\n"
                                             "<Chat>\n<name>room@conference.localhost</name>\n</Chat>\n"
                                             "<Chat>\n<name>lobby@conference.localhost</name>\n</Chat>\n"
                                             "</config>\n";

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Removed first, so a file left by an earlier row never stays behind; a null array leaves no
    // file at all.
    QFile::remove(path);
    if (bytes.isNull())
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}

class tst_NyXmlReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is a file and a script of lookups on one reader:
    // "value NAME" (getValue), "find NAME [STOP]" (findElement),
    // "is NAME" (isElement), "text" (readElementText on the stream reader).
    void lookups_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("values in the order written")
            << profileFile << QStringList{ "value login", "value nick", "value status" }
            << QStringList{ "alice", "Al", "1" };
        // Looking up nick first moves past login, and the failed search for login reads on to the
        // end, so status is lost as well.
        QTest::newRow("a value passed over is lost")
            << profileFile << QStringList{ "value nick", "value login", "value status" } << QStringList{ "Al", "", "" };
        // A search that fails reads to the end of the file, so every later call fails too.
        QTest::newRow("a missing value fails every later lookup")
            << profileFile << QStringList{ "value wallpaper", "value status", "find status", "is status" }
            << QStringList{ "", "", "false", "false" };
        // The first find stops on the start tag and the second on the end tag of the same element;
        // after that there is no third.
        QTest::newRow("start tag, end tag, then nothing")
            << userList << QStringList{ "find global_user", "is global_user", "find global_user", "find global_user" }
            << QStringList{ "true", "true", "true", "false" };
        // getValue searches forward from the start tag and lands on the matching end tag, which
        // has no text; directory_name is behind it by then.
        QTest::newRow("a match on an end tag gives an empty text")
            << userList << QStringList{ "find global_user", "value global_user", "value directory_name" }
            << QStringList{ "true", "", "" };
        // The first four finds land on the start and end tags of the two contacts; the fifth meets
        // Chat and returns false, leaving the reader on Chat, where name is found.
        QTest::newRow("the stop name halts the search")
            << accountFile
            << QStringList{ "find contact Chat", "find contact Chat", "find contact Chat", "find contact Chat",
                            "find contact Chat", "is Chat", "find name", "text" }
            << QStringList{ "true", "true", "true", "true", "false", "true", "true", "room@conference.localhost" };
        // With no stop name, the search for name passes every contact and reaches the first Chat.
        QTest::newRow("an empty stop name never stops")
            << accountFile << QStringList{ "find name", "text" } << QStringList{ "true", "room@conference.localhost" };
        // chat does not match Chat, and that failed search reads to the end, so LOGIN fails as
        // well.
        QTest::newRow("names are case-sensitive")
            << accountFile << QStringList{ "find chat", "value LOGIN" } << QStringList{ "false", "" };
        QTest::newRow("empty value")
            << QByteArray(declaration + "<a>\n<login></login>\n<nick>Al</nick>\n</a>\n")
            << QStringList{ "value login", "value nick" } << QStringList{ "", "Al" };
        // The text ends at the nested element, and the reader can go no further after it.
        QTest::newRow("a value holding an element stops the reader")
            << QByteArray(declaration + "<a>\n<login>al<b>x</b>ice</login>\n<nick>Al</nick>\n</a>\n")
            << QStringList{ "value login", "value nick", "find nick" } << QStringList{ "al", "", "false" };
        // Values before the cut can be read; status fails at the cut, and login is behind the
        // reader by then.
        QTest::newRow("a cut file reads up to the cut")
            << QByteArray(declaration + "<a>\n<login>alice</login>\n<nick>Al</nick>\n<sta")
            << QStringList{ "value login", "value nick", "value status", "value login" }
            << QStringList{ "alice", "Al", "", "" };
        // With no file, every kind of lookup fails.
        QTest::newRow("missing file")
            << QByteArray() << QStringList{ "value login", "find login", "is login", "find login Chat" }
            << QStringList{ "", "false", "false", "false" };
    }

    void lookups()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);
        const QString path = QStringLiteral("nyData/lookups.xml");
        writeFile(path, content);

        NyXmlReader reader(path);
        QStringList results;
        for (const QString& step : script) {
            const QStringList words = step.split(QLatin1Char(' '));
            // words.value(2) is empty when a find has no stop name, and an empty stop name never
            // stops the search.
            if (words[0] == QLatin1String("value"))
                results << reader.getValue(words[1], QStringLiteral("value"));
            else if (words[0] == QLatin1String("find"))
                results << (reader.findElement(words[1], words.value(2)) ? "true" : "false");
            else if (words[0] == QLatin1String("is"))
                results << (reader.isElement(words[1]) ? "true" : "false");
            else if (words[0] == QLatin1String("text"))
                results << reader.streamReader.readElementText();
        }
        QCOMPARE(results, expected);
    }

    // The loop every list loader runs: find the group, then its value. The
    // search for the group stops on the end tag of the group just read, and
    // the search for the value then runs on into the next group.
    void groupLoopReadsEveryValueOnce()
    {
        const QString path = QStringLiteral("nyData/nyUsersList.xml");
        const QStringList folders{ "globalUser", "globalUser1", "globalUser2" };
        writeFile(path, userListOf(folders));

        NyXmlReader reader(path);
        QStringList read;
        // With three groups, the loop matches the first start tag, then each end tag in turn, and
        // each search for directory_name runs into the next group; after the third end tag,
        // directory_name fails at the end of the file, continue follows, and the next find ends
        // the loop.
        while (reader.findElement(QStringLiteral("global_user"), QString())) {
            if (!reader.findElement(QStringLiteral("directory_name"), QString()))
                continue;
            read << reader.streamReader.readElementText();
        }
        QCOMPARE(read, folders);
    }

    // An account loader reads its contacts up to the first saved room, then
    // the rooms from there.
    void listThenNextList()
    {
        const QString path = QStringLiteral("nyData/config.xml");
        writeFile(path, accountFile);

        NyXmlReader reader(path);
        QCOMPARE(reader.getValue(QStringLiteral("login"), QStringLiteral("value")), QStringLiteral("alice@localhost"));
        const QString stop = QStringLiteral("Chat");
        QStringList contacts;
        // The first pass reads the first contact; the next find lands on that contact's end tag,
        // and login and nick come from the second contact. Then the search for login after the
        // second end tag meets Chat and breaks.
        while (reader.findElement(QStringLiteral("contact"), stop)) {
            if (!reader.findElement(QStringLiteral("login"), stop))
                break;
            contacts << reader.streamReader.readElementText();
            if (!reader.findElement(QStringLiteral("nick"), stop))
                break;
            contacts << reader.streamReader.readElementText();
        }
        QCOMPARE(contacts, (QStringList{ "bob@localhost", "Bob", "carol@localhost", "Carol" }));
        // The break leaves the reader on the first Chat, where the room loop starts.
        QVERIFY(reader.isElement(stop));

        QStringList rooms;
        do {
            if (reader.findElement(QStringLiteral("name"), QString()))
                rooms << reader.streamReader.readElementText();
        } while (reader.findElement(stop, QString()) && reader.findElement(stop, QString()));
        QCOMPARE(rooms, (QStringList{ "room@conference.localhost", "lobby@conference.localhost" }));
    }

    void closedReaderFails()
    {
        const QString path = QStringLiteral("nyData/profile.xml");
        writeFile(path, profileFile);
        NyXmlReader reader(path);
        // The one-argument form of getValue reads the first value as well.
        QCOMPARE(reader.getValue(QStringLiteral("login")), QStringLiteral("alice"));
        reader.close();
        // Once closed, every kind of lookup fails, even for names the file holds.
        QCOMPARE(reader.getValue(QStringLiteral("nick")), QString());
        QVERIFY(!reader.findElement(QStringLiteral("status"), QString()));
        QVERIFY(!reader.isElement(QStringLiteral("login")));
    }
};

NY_TEST_MAIN(tst_NyXmlReader)
#include "tst_NyXmlReader.moc"
