#include "core/NyXmlWriter.h"

#include "core/NyLog.h"

#include <QXmlStreamReader>

namespace {

bool isXmlChar(char16_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c < 0xFFFE);
}

}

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
    // The temporary file takes the old file's mode or the default one; files
    // that hold passwords and contacts are the owner's alone.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        NyLog::instance()->trace("NyXmlWriter - cannot protect file %s\n", path.toLocal8Bit().constData());
        file.cancelWriting();
        file.commit();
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

QString NyXmlWriter::xmlSafe(const QString& text)
{
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    qsizetype first = 0;
    // Most texts need nothing: look for the first bad character before copying.
    for (; first < size; ++first) {
        const char16_t c = data[first].unicode();
        if (QChar::isHighSurrogate(c) && first + 1 < size && QChar::isLowSurrogate(data[first + 1].unicode())) {
            ++first;
            continue;
        }
        if (QChar::isSurrogate(c) || !isXmlChar(c))
            break;
    }
    if (first == size)
        return text;
    QString safe = text;
    QChar* out = safe.data();
    for (qsizetype i = first; i < size; ++i) {
        const char16_t c = out[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(out[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || !isXmlChar(c))
            out[i] = QChar::ReplacementCharacter;
    }
    return safe;
}

void NyXmlWriter::writeValue(const QString& name, const QString& text)
{
    if (!file.isOpen())
        return;
    streamWriter.writeTextElement(name, xmlSafe(text));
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
    const QByteArray path = file.fileName().toLocal8Bit();
    bool complete = true;
    if (streamWriter.hasError() || !isWellFormed()) {
        NyLog::instance()->trace("NyXmlWriter - not well-formed, %s kept as it was\n", path.constData());
        complete = false;
    } else if (file.write(bytes) != bytes.size()) {
        NyLog::instance()->trace("NyXmlWriter - cannot write file %s, kept as it was\n", path.constData());
        complete = false;
    }
    bytes.clear();
    if (!complete) {
        // Drops the temporary file; the old file is never touched.
        file.cancelWriting();
        file.commit();
    } else if (!file.commit()) {
        NyLog::instance()->trace("NyXmlWriter - cannot save file %s\n", path.constData());
    }
}

bool NyXmlWriter::isWellFormed() const
{
    // The stream writer checks neither names nor nesting: a name that is no
    // XML name would give a file that no loader can read past.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

void NyXmlWriter::lineFeed()
{
    // Line breaks are part of the format: written by hand, never by the
    // stream writer's formatting.
    streamWriter.writeCharacters(QStringLiteral("\n"));
}
