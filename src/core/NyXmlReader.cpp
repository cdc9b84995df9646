/*
 * Runs a QXmlStreamReader over a read-only file and moves it forward to named tags. Every search
 * starts at the current position, so calls must follow the file's order. If the file could not be
 * opened, searches return false and getValue returns an empty text.
 */
#include "core/NyXmlReader.h"

#include "core/NyLog.h"

NyXmlReader::NyXmlReader(const QString& path)
    : file(path)
{
    if (!file.open(QIODevice::ReadOnly)) {
        NyLog::instance()->trace("NyXmlReader - cannot open file %s\n", path.toLocal8Bit().constData());
        return;
    }
    streamReader.setDevice(&file);
}

NyXmlReader::~NyXmlReader()
{
    close();
}

bool NyXmlReader::findElement(const QString& name, const QString& stopName)
{
    if (!file.isOpen())
        return false;
    while (!streamReader.atEnd()) {
        streamReader.readNext();
        // An end tag of that name matches too, not only a start tag.
        if (isNamed(name))
            return true;
        // The search stops just past the stop tag, and the next search continues from there.
        if (!stopName.isEmpty() && isNamed(stopName))
            return false;
    }
    return false;
}

bool NyXmlReader::isElement(const QString& name) const
{
    return file.isOpen() && isNamed(name);
}

QString NyXmlReader::getValue(const QString& name, const QString& unused)
{
    Q_UNUSED(unused);
    if (file.isOpen()) {
        while (!streamReader.atEnd()) {
            streamReader.readNext();
            if (isNamed(name))
                return streamReader.readElementText();
        }
    }
    // Traced both when the file is closed and when the name never appears before the end.
    NyLog::instance()->trace("NyXmlReader - getValue Failed\n");
    return QString();
}

void NyXmlReader::close()
{
    if (file.isOpen())
        file.close();
}

bool NyXmlReader::isNamed(const QString& name) const
{
    // Start and end tags carry their element's name; nothing else matches.
    return (streamReader.isStartElement() || streamReader.isEndElement()) && streamReader.name() == name;
}
