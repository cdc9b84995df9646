#include "core/NyXmlWriter.h"

#include "core/NyLog.h"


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
    if (!accepts(rootName))
        return;
    streamWriter.writeStartElement(rootName);
    ++depth;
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

bool NyXmlWriter::isXmlName(const QString& name)
{
    // The letters, digits and marks of XML names, without the rarer ranges
    // that no stored format uses.
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    if (!(first.isLetter() || first == QLatin1Char('_') || first == QLatin1Char(':')))
        return false;
    for (const QChar c : name) {
        if (c.isSurrogate())
            return false;
        if (!(c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c == QLatin1Char(':')
              || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QChar(0xB7)))
            return false;
    }
    return true;
}

bool NyXmlWriter::accepts(const QString& name)
{
    if (spoiled)
        return false;
    if (!isXmlName(name)) {
        NyLog::instance()->trace("NyXmlWriter - element name %s is not an XML name\n", name.toLocal8Bit().constData());
        spoiled = true;
    }
    return !spoiled;
}

void NyXmlWriter::writeValue(const QString& name, const QString& text)
{
    if (!file.isOpen() || !accepts(name))
        return;
    if (depth == 0) {
        // A second top element would make the file unreadable past the first.
        NyLog::instance()->trace("NyXmlWriter - value %s after the root was closed\n", name.toLocal8Bit().constData());
        spoiled = true;
        return;
    }
    streamWriter.writeTextElement(name, xmlSafe(text));
    lineFeed();
}

void NyXmlWriter::openElement(const QString& name)
{
    if (!file.isOpen() || !accepts(name))
        return;
    if (depth == 0) {
        NyLog::instance()->trace("NyXmlWriter - group %s after the root was closed\n", name.toLocal8Bit().constData());
        spoiled = true;
        return;
    }
    streamWriter.writeStartElement(name);
    ++depth;
    lineFeed();
}

void NyXmlWriter::closeElement()
{
    if (!file.isOpen() || spoiled || depth == 0)
        return;
    streamWriter.writeEndElement();
    --depth;
    lineFeed();
}

void NyXmlWriter::close()
{
    if (!file.isOpen())
        return;
    if (depth > 0)
        streamWriter.writeEndElement();
    // Closes whatever the caller left open and ends the file with a line feed.
    streamWriter.writeEndDocument();
    depth = 0;
    const QByteArray path = file.fileName().toLocal8Bit();
    bool complete = true;
    if (spoiled || streamWriter.hasError()) {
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

void NyXmlWriter::lineFeed()
{
    // Line breaks are part of the format: written by hand, never by the
    // stream writer's formatting.
    streamWriter.writeCharacters(QStringLiteral("\n"));
}
