// Writes and reads an account file holding 5,000 contact records and a few
// saved rooms, the way the account loaders do, and prints the times.
#include "NyBenchMode.h"
#include "NyTestSupport.h"

#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// These counts also fix the expected tally in main: 5 account values, 7 per contact and 1 per
// room, so 5 + 5000 * 7 + 20 = 35025.
const int contacts = 5000;
const int rooms = 20;
const int runs = 15;
const double targetMs = 30.0;
// The path is relative to the work folder, and main creates nyData/nyUsers before the first write.
const QString path = QStringLiteral("nyData/nyUsers/config.xml");

// Each run rewrites the whole file: five account values, then 5000 contact elements of seven
// values each, then 20 Chat elements. The nick value holds "<", ">" and "&", so they must come
// back as text for that value to be counted.
void writeAccount()
{
    NyXmlWriter writer(path, QStringLiteral("config"));
    writer.writeValue(QStringLiteral("service_type"), QStringLiteral("Nyvora (XMPP)"));
    writer.writeValue(QStringLiteral("login"), QStringLiteral("alice@localhost"));
    writer.writeValue(QStringLiteral("server"), QStringLiteral("localhost"));
    writer.writeValue(QStringLiteral("port"), QStringLiteral("5222"));
    writer.writeValue(QStringLiteral("enabled"), QStringLiteral("1"));
    for (int i = 0; i < contacts; ++i) {
        writer.openElement(QStringLiteral("contact"));
        writer.writeValue(QStringLiteral("login"), QStringLiteral("contact%1@example.org").arg(i));
        writer.writeValue(QStringLiteral("nick"), QStringLiteral("Contact <%1> & friends").arg(i));
        writer.writeValue(QStringLiteral("emote"), QStringLiteral("Out for lunch, back at %1").arg(i % 24));
        writer.writeValue(QStringLiteral("status"), QString::number(i % 6));
        writer.writeValue(QStringLiteral("picture"), QStringLiteral("nyData/nyTemp/nyPixmap/%1.png").arg(i));
        writer.writeValue(QStringLiteral("group"), QStringLiteral("Friends"));
        writer.writeValue(QStringLiteral("blocked"), QStringLiteral("0"));
        writer.closeElement();
    }
    for (int i = 0; i < rooms; ++i) {
        writer.openElement(QStringLiteral("Chat"));
        writer.writeValue(QStringLiteral("name"), QStringLiteral("room%1@conference.localhost").arg(i));
        writer.writeValue(QStringLiteral("nick"), QStringLiteral("alice"));
        writer.closeElement();
    }
}

// Counts only the values read back non-empty. The total is compared with the expected count in
// main, so a lost or emptied value shows up as a mismatch.
int readAccount()
{
    NyXmlReader reader(path);
    int values = 0;
    const QString stop = QStringLiteral("Chat");
    for (const char* name : { "service_type", "login", "server", "port", "enabled" })
        values += !reader.getValue(QString::fromLatin1(name), QStringLiteral("value")).isEmpty();
    const char* const fields[] = { "login", "nick", "emote", "status", "picture", "group", "blocked" };
    // Every search stops at the first "Chat" element. If any of a contact's seven fields is not
    // found, the contact loop ends instead of skipping ahead.
    while (reader.findElement(QStringLiteral("contact"), stop)) {
        bool complete = true;
        for (const char* field : fields) {
            if (!reader.findElement(QString::fromLatin1(field), stop)) {
                complete = false;
                break;
            }
            values += !reader.streamReader.readElementText().isEmpty();
        }
        if (!complete)
            break;
    }
    // The contact search may already have stopped on a Chat element, so the current element is
    // tested before searching for the next one.
    while (reader.isElement(stop) || reader.findElement(stop, QString())) {
        if (reader.findElement(QStringLiteral("name"), QString()))
            values += !reader.streamReader.readElementText().isEmpty();
        // Only the room's name is counted, not its nick. The loop ends as soon as either search
        // for the next Chat fails.
        if (!reader.findElement(stop, QString()) || !reader.findElement(stop, QString()))
            break;
    }
    return values;
}

struct Figures {
    double best;
    double median;
};

// Works on its own sorted copy. With 15 runs the median is times[7]; with an even count it takes
// the upper of the two middle values.
Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times.front(), times[times.size() / 2] };
}

}

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QCoreApplication app(argc, argv);
    NyTest::enterWorkFolder();
    QDir().mkpath(QStringLiteral("nyData/nyUsers"));

    // Quick mode: one write and one read.
    const int rounds = NyBench::runsOr(runs);
    std::vector<double> writes;
    std::vector<double> reads;
    int values = 0;
    for (int run = 0; run < rounds; ++run) {
        QElapsedTimer timer;
        timer.start();
        writeAccount();
        // Nanoseconds divided by 1e6 give fractional milliseconds.
        writes.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // Only the last run's count is kept and checked.
        values = readAccount();
        reads.push_back(timer.nsecsElapsed() / 1e6);
    }
    const int expected = 5 + contacts * 7 + rooms;
    const Figures write = figures(writes);
    const Figures read = figures(reads);
    printf("account file: %d contacts, %d rooms, %lld bytes\n", contacts, rooms,
           static_cast<long long>(QFileInfo(path).size()));
    printf("write: best %.2f ms, median %.2f ms (target < 30 ms)\n", write.best, write.median);
    printf("read:  best %.2f ms, median %.2f ms (target < 30 ms), %d of %d values\n", read.best, read.median, values,
           expected);
    // A wrong count fails the run with exit code 1 before any timing verdict is printed.
    if (values != expected)
        return 1;
    // The verdict looks only at the medians, and both must be under 30 ms.
    NyBench::printVerdict(write.median < targetMs && read.median < targetMs);
    return 0;
}
