// The XML reader on any file, read the way the loaders read theirs: an
// element searched for with a stop element, values taken in order, texts of
// found elements read. A broken file ends the search; nothing crashes.
#include "NyFuzzSupport.h"

#include "core/NyXmlReader.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString path;

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    // Each input is written to a file: in memory when the system offers a
    // memory file system, since a disk would be most of the time spent.
    static QTemporaryDir memory(QStringLiteral("/dev/shm/nyfuzz-XXXXXX"));
    static QTemporaryDir disk;
    path = (memory.isValid() ? memory.path() : disk.path()) + QStringLiteral("/fuzz.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            NyFuzz::fail("cannot write the input file");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    NyFuzz::TimeBound bound;
    NyXmlReader reader(path);
    if (reader.findElement(QStringLiteral("user_list"), QString())) {
        int found = 0;
        while (reader.findElement(QStringLiteral("directory_name"), QStringLiteral("user_list"))) {
            if (reader.isElement(QStringLiteral("directory_name")) && reader.streamReader.isStartElement())
                reader.streamReader.readElementText();
            if (++found > 100000)
                NyFuzz::fail("the search did not move on");
        }
    }
    reader.getValue(QStringLiteral("login"));
    reader.getValue(QStringLiteral("password"), QStringLiteral("account"));
    reader.close();
    return 0;
}
