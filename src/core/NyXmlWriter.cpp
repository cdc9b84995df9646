#include "core/NyXmlWriter.h"

#include "core/NyLog.h"

NyXmlWriter::NyXmlWriter(const QString& path, const QString& rootName)
    : file(path)
    , streamWriter(&bytes)
{
    // Never write through to the target: a failed save must keep the old file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        NyLog::instance()->trace("NyXmlWriter - cannot open file %s\n", path.toLocal8Bit().constData());
        return;
    }
    streamWriter.setAutoFormatting(false);
    streamWriter.writeStartDocument();
    lineFeed();
    streamWriter.writeStartElement(rootName);
    lineFeed();
}

NyXmlWriter::~NyXmlWriter()
{
    close();
}

void NyXmlWriter::writeValue(const QString& name, const QString& text)
{
    if (!file.isOpen())
        return;
    streamWriter.writeTextElement(name, text);
    lineFeed();
}

void NyXmlWriter::openElement(const QString& name)
{
    if (!file.isOpen())
        return;
    streamWriter.writeStartElement(name);
    lineFeed();
}

void NyXmlWriter::closeElement()
{
    if (!file.isOpen())
        return;
    streamWriter.writeEndElement();
    lineFeed();
}

void NyXmlWriter::close()
{
    if (!file.isOpen())
        return;
    streamWriter.writeEndElement();
    // Closes whatever the caller left open and ends the file with a line feed.
    streamWriter.writeEndDocument();
    if (file.write(bytes) != bytes.size())
        file.cancelWriting();
    bytes.clear();
    if (!file.commit())
        NyLog::instance()->trace("NyXmlWriter - cannot save file %s\n", file.fileName().toLocal8Bit().constData());
}

void NyXmlWriter::lineFeed()
{
    // Line breaks are part of the format: written by hand, never by the
    // stream writer's formatting.
    streamWriter.writeCharacters(QStringLiteral("\n"));
}
