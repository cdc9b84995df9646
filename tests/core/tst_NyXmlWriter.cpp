/*
 * Checks NyXmlWriter against its stored byte layout and its save guarantees. Each test builds a
 * document through openElement, writeValue, closeElement and close, then lets the writer go out of
 * scope. It then reads the bytes back or parses them with NyXmlReader. init empties nyData/nyUsers
 * before every test, so directory listings show only what the test and the writer left. runWriter
 * replays a small script of calls so that data rows can describe documents as text. The same
 * binary is also the child process of the kill test: main switches to saveForever when given
 * --save-forever and a path.
 */
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// Every expected byte string starts with this declaration and its LF.
const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// instead of failing here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Writes the old file that a test then replaces; Truncate drops anything an earlier write left at
// the path.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One writer call per entry: "open NAME", "value NAME TEXT", "close".
void runWriter(const QString& path, const QString& root, const QStringList& calls)
{
    // The writer is destroyed when the function returns, and that is when the file is committed;
    // callers read the path only after this returns.
    NyXmlWriter writer(path, root);
    for (const QString& call : calls) {
        // section splits on single spaces: field 0 is the op, field 1 the name, and section(' ',
        // 2) keeps everything from the third field to the end. So "value nick Zoë ♥" gives the
        // text "Zoë ♥", and "value login " gives an empty text. Unknown ops are ignored.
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

namespace {

// Contacts per generation; the parent checks that exactly this many come back from the file it
// loads.
const int killContacts = 500;

// The child of the kill loop: saves a 500-contact account file again and
// again, each save with its own generation number, until it is killed.
int saveForever(const QString& path)
{
    // The loop has no exit; the parent ends this process with SIGKILL.
    for (int generation = 0;; ++generation) {
        NyXmlWriter writer(path, QStringLiteral("config"));
        writer.writeValue(QStringLiteral("generation"), QString::number(generation));
        for (int i = 0; i < killContacts; ++i) {
            writer.openElement(QStringLiteral("contact"));
            writer.writeValue(QStringLiteral("login"), QStringLiteral("contact%1@localhost").arg(i));
            // The nick repeats the generation, so the parent can tell whether every contact came
            // from the same save as the file's generation value.
            writer.writeValue(QStringLiteral("nick"), QStringLiteral("Contact %1 of %2").arg(i).arg(generation));
            writer.writeValue(QStringLiteral("password"), QStringLiteral("secret%1").arg(i));
            writer.closeElement();
        }
        writer.close();
        // Printed once, after the first close, so the parent knows a complete file exists before
        // its first kill.
        if (generation == 0) {
            fputs("saved\n", stdout);
            // While stdout is a pipe, the line could otherwise stay in the buffer and the parent
            // would wait for it in vain.
            fflush(stdout);
        }
    }
}

}

class tst_NyXmlWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function; removing the folder first means the compared directory
    // listings hold only files made by that test.
    void init()
    {
        QDir("nyData/nyUsers").removeRecursively();
        QVERIFY(QDir().mkpath("nyData/nyUsers"));
    }

    void layout_data()
    {
        QTest::addColumn<QStringList>("calls");
        // Worked layout: each start tag and end tag of a group ends with LF, a value element sits
        // on one line, and nothing is indented. In "group left open" the writer closes global_user
        // itself, and that end tag has no LF after it: </global_user></user_list>.
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("profile list") << QStringList{ "open global_user", "value directory_name globalUser", "close" }
                                      << declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n"
                                                       "</global_user>\n</user_list>\n";
        // With no calls, the root is still written as a start and end tag pair.
        QTest::newRow("no profile") << QStringList{} << declaration + "<user_list>\n</user_list>\n";
        QTest::newRow("two profiles")
            << QStringList{ "open global_user", "value directory_name globalUser", "close",
                            "open global_user", "value directory_name globalUser1", "close" }
            << declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n</global_user>\n"
                             "<global_user>\n<directory_name>globalUser1</directory_name>\n</global_user>\n</user_list>\n";
        // The trailing space gives an empty text, which is written as <login></login> and not as a
        // self-closing tag.
        QTest::newRow("empty value is a start and an end tag")
            << QStringList{ "value login " }
            << declaration + "<user_list>\n<login></login>\n</user_list>\n";
        // The writer closes what the caller left open; the file stays well-formed.
        QTest::newRow("group left open")
            << QStringList{ "open global_user", "value directory_name globalUser" }
            << declaration + "<user_list>\n<global_user>\n<directory_name>globalUser</directory_name>\n"
                             "</global_user></user_list>\n";
        // The expected bytes are the UTF-8 encoding of the input text; no character references are
        // used.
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
        // Every row writes the same path under the root user_list.
        runWriter(path, QStringLiteral("user_list"), calls);
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes, expected);
        // Line ends are LF only, whatever the platform.
        QVERIFY(!bytes.contains('\r'));
    }

    void markupRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("less-than") << QStringLiteral("<") << QByteArray("&lt;");
        QTest::newRow("ampersand") << QStringLiteral("&") << QByteArray("&amp;");
        QTest::newRow("markup") << QStringLiteral("<b>Tom & Jerry</b>") << QByteArray("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");
        // Text that already looks like an entity is escaped again, so the reader gives back the
        // five characters exactly as written.
        QTest::newRow("entity text") << QStringLiteral("&amp;") << QByteArray("&amp;amp;");
        // An empty value leaves <login></login>, so only the start tag is matched.
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void markupRoundTrips()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, escaped);
        const QString path = QStringLiteral("nyData/nyUsers/globalUser.xml");
        {
            NyXmlWriter writer(path, QStringLiteral("global_user"));
            // Writing nick after login checks that the reader still finds elements past the
            // escaped text.
            writer.writeValue(QStringLiteral("login"), text);
            writer.writeValue(QStringLiteral("nick"), QStringLiteral("after"));
        }
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes.contains("<login>" + escaped), bytes.constData());
        // Skipped for empty text, because an empty string followed by </login> is always present.
        if (!text.isEmpty())
            QVERIFY(!bytes.contains(text.toUtf8() + "</login>"));

        NyXmlReader reader(path);
        // The reader must turn the escapes back into the exact text given.
        QCOMPARE(reader.getValue(QStringLiteral("login")), text);
        QCOMPARE(reader.getValue(QStringLiteral("nick")), QStringLiteral("after"));
    }

    void overwritingALongerFileLeavesNothingBehind()
    {
        const QString path = QStringLiteral("nyData/nyUsers/userList.xml");
        // The old file is far longer than the new one, so any tail left after the new end would
        // show in the exact compare.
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
            // The writer stays open across all 2000 values while the old file is read back.
            NyXmlWriter writer(path, QStringLiteral("user_list"));
            for (int i = 0; i < 2000; ++i)
                writer.writeValue(QStringLiteral("directory_name"), QStringLiteral("new%1").arg(i));
            // Still inside the writer's scope: the path must hold the old bytes unchanged.
            QCOMPARE(readAll(path), old);
        }
        // Once the writer is destroyed, the new file ends with the last value right before the
        // root's end tag.
        QVERIFY(readAll(path).contains("<directory_name>new1999</directory_name>\n</user_list>\n"));
    }

    void writerInAMissingFolderCreatesNothing()
    {
        const QString path = QStringLiteral("nyData/nyMissing/userList.xml");
        // Created before the listing is taken, so anything the log itself puts under nyData is
        // already in before and not blamed on the writer.
        NyLog::instance();
        const QStringList before = QDir("nyData").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        {
            NyXmlWriter writer(path, QStringLiteral("user_list"));
            writer.openElement(QStringLiteral("global_user"));
            writer.writeValue(QStringLiteral("directory_name"), QStringLiteral("globalUser"));
            writer.closeElement();
            // Closing twice must be harmless; neither the missing folder nor the file may appear.
            writer.close();
            writer.close();
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(QStringLiteral("nyData/nyMissing")));
        QCOMPARE(QDir("nyData").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    void unsafeCharactersAreReplaced_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        const QString fffd(QChar::ReplacementCharacter);
        const QString heart = QString::fromUtf8("\xf0\x9f\x92\x9c");
        // Each bad UTF-16 unit or forbidden code point becomes one U+FFFD: a lone surrogate
        // between letters gives a, U+FFFD, b, and two swapped surrogates give two replacements.
        QTest::newRow("lone high surrogate") << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")
                                             << QStringLiteral("a") + fffd + QStringLiteral("b");
        QTest::newRow("lone low surrogate") << QStringLiteral("a") + QChar(0xDC9C) + QStringLiteral("b")
                                            << QStringLiteral("a") + fffd + QStringLiteral("b");
        QTest::newRow("swapped surrogates") << QString(QChar(0xDC9C)) + QChar(0xD83D) << fffd + fffd;
        // left(1) cuts the emoji after its first UTF-16 unit, which must be replaced; the whole
        // emoji in the next row is stored as is.
        QTest::newRow("emoji cut in half") << QStringLiteral("Zo") + heart.left(1) << QStringLiteral("Zo") + fffd;
        QTest::newRow("whole emoji kept") << QStringLiteral("Zo") + heart << QStringLiteral("Zo") + heart;
        QTest::newRow("U+0001") << QStringLiteral("a") + QChar(0x0001) + QStringLiteral("b")
                                << QStringLiteral("a") + fffd + QStringLiteral("b");
        // Control characters such as NUL and escape are replaced, while the last row shows tab and
        // LF kept.
        QTest::newRow("NUL and escape") << QString(QChar(0x0000)) + QChar(0x001B) << fffd + fffd;
        // The noncharacters U+FFFE and U+FFFF are replaced as well.
        QTest::newRow("U+FFFE") << QStringLiteral("a") + QChar(0xFFFE) << QStringLiteral("a") + fffd;
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << fffd;
        QTest::newRow("tab and line feed kept") << QStringLiteral("a\tb\nc") << QStringLiteral("a\tb\nc");
    }

    // A nick cut in the middle of an emoji or holding a control character
    // loses only that character: the values after it (a password among
    // them) are stored too.
    void unsafeCharactersAreReplaced()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const QString path = QStringLiteral("nyData/nyUsers/config.xml");
        {
            NyXmlWriter writer(path, QStringLiteral("config"));
            writer.writeValue(QStringLiteral("nick"), text);
            writer.openElement(QStringLiteral("account"));
            writer.writeValue(QStringLiteral("password"), QStringLiteral("secret"));
            writer.closeElement();
        }
        NyXmlReader reader(path);
        QCOMPARE(reader.getValue(QStringLiteral("nick")), stored);
        QCOMPARE(reader.getValue(QStringLiteral("password")), QStringLiteral("secret"));
        // The whole file must parse without error, not only the nick and password values.
        QVERIFY(!reader.streamReader.hasError());
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        // Each row but the last is an element name that cannot be written well-formed; the last
        // row writes a value after the root is closed.
        QTest::newRow("name with a space") << QStringLiteral("bad name");
        QTest::newRow("name with a lone surrogate") << QStringLiteral("nick") + QChar(0xD83D);
        QTest::newRow("empty name") << QString();
        QTest::newRow("name starting with a digit") << QStringLiteral("1st");
        QTest::newRow("value after the root") << QStringLiteral("after root");
    }

    // A document the writer cannot finish well-formed is never committed:
    // the old file stays byte for byte and no temporary file is left.
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, name);
        const QString path = QStringLiteral("nyData/nyUsers/globalUser.xml");
        const QByteArray old = declaration + "<global_user>\n<login>alice</login>\n</global_user>\n";
        writeRaw(path, old);
        {
            NyXmlWriter writer(path, QStringLiteral("global_user"));
            writer.writeValue(QStringLiteral("login"), QStringLiteral("bob"));
            // login was written as a self-contained value, so this closeElement closes the root
            // and nick lands outside it.
            if (name == QLatin1String("after root")) {
                writer.closeElement();
                writer.writeValue(QStringLiteral("nick"), QStringLiteral("bob"));
            } else {
                writer.writeValue(name, QStringLiteral("value"));
            }
        }
        // The bad call does not cost only its own element: the whole save, login bob included, is
        // dropped and alice stays.
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir("nyData/nyUsers").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{ "globalUser.xml" });
    }

    // Stored files will hold passwords: new ones and rewritten ones are the
    // owner's alone.
    void storedFilesAreTheOwnersAlone()
    {
        const QString fresh = QStringLiteral("nyData/nyUsers/fresh.xml");
        const QString older = QStringLiteral("nyData/nyUsers/older.xml");
        writeRaw(older, declaration + "<config>\n</config>\n");
        // 0644 on the existing file, so the test sees the writer narrow an existing mode rather
        // than keep it.
        QVERIFY(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        for (const QString& path : { fresh, older }) {
            NyXmlWriter writer(path, QStringLiteral("config"));
            writer.writeValue(QStringLiteral("password"), QStringLiteral("secret"));
        }
        // 0600 is octal: read and write for the owner, nothing for group and others.
        for (const QString& path : { fresh, older })
            QCOMPARE(NyTest::fileMode(path), 0600);
    }

    // A process killed at any moment of a save leaves a file that loads
    // whole: one complete generation, every contact in it.
    void killedSaveLeavesALoadableFile()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("nyData/nyKill")));
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("nyData/nyKill/config.xml"));
        // 50 kills, each at a random moment. The file carries over between rounds, so later rounds
        // cut saves that replace an earlier child's complete file.
        for (int round = 0; round < 50; ++round) {
            QProcess child;
            // The child is this same test binary, switched by main into saveForever.
            child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--save-forever"), path });
            QVERIFY(child.waitForStarted(5000));
            // Only the first round waits for saved, because before it the file does not exist yet;
            // later rounds already have a complete one.
            if (round == 0) {
                QVERIFY(child.waitForReadyRead(10000));
                QVERIFY(child.readAllStandardOutput().contains("saved\n"));
            }
            // bounded(5, 60) picks 5 to 59 ms, so the kill falls at different points of the save
            // loop.
            QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 60)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(5000));

            NyXmlReader reader(path);
            const QString generation = reader.getValue(QStringLiteral("generation"));
            // An empty generation means no whole file could be read.
            QVERIFY2(!generation.isEmpty(), qPrintable(QStringLiteral("round %1").arg(round)));
            int contacts = 0;
            // findElement also stops on end tags, hence the isStartElement test. Each start must
            // carry index contacts and the file's own generation, so a file mixing two saves
            // fails.
            while (reader.findElement(QStringLiteral("contact"), QString())) {
                if (!reader.streamReader.isStartElement())
                    continue;
                const QString login = reader.getValue(QStringLiteral("login"));
                const QString nick = reader.getValue(QStringLiteral("nick"));
                const QString password = reader.getValue(QStringLiteral("password"));
                QCOMPARE(login, QStringLiteral("contact%1@localhost").arg(contacts));
                QCOMPARE(nick, QStringLiteral("Contact %1 of %2").arg(contacts).arg(generation));
                QCOMPARE(password, QStringLiteral("secret%1").arg(contacts));
                ++contacts;
            }
            QVERIFY(!reader.streamReader.hasError());
            // Exactly 500 contacts and no parse error means nothing was cut off at the end.
            QCOMPARE(contacts, killContacts);
        }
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
        // Only a, written before close, is in the file.
        QCOMPARE(readAll(path), declaration + "<user_list>\n<a>1</a>\n</user_list>\n");
    }
};

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    // argc > 2 makes sure a path follows the flag. The child needs only a plain QCoreApplication
    // and never reaches the tests, because saveForever does not return.
    if (argc > 2 && QByteArray(argv[1]) == "--save-forever") {
        QCoreApplication app(argc, argv);
        return saveForever(QString::fromLocal8Bit(argv[2]));
    }
    NY_TEST_APPLICATION app(argc, argv);
    tst_NyXmlWriter test;
    return NyTest::run(&test, argc, argv);
}
#include "tst_NyXmlWriter.moc"
