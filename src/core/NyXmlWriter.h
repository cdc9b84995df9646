#pragma once

#include <QByteArray>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamWriter>

// Writes one stored file in a single pass: the declaration, then one tag or
// value per line, each line ended by a line feed. The file is written to a
// temporary file beside it and only renamed over the old one when the writer
// closes, so a crash or a full disk never leaves a half-written profile.
class NyXmlWriter : public QObject
{
    Q_OBJECT
public:
    NyXmlWriter(const QString& path, const QString& rootName);
    ~NyXmlWriter() override;

    void writeValue(const QString& name, const QString& text);
    void openElement(const QString& name);
    void closeElement();
    void close();

private:
    void lineFeed();

    QSaveFile file;
    // The text is made in memory and reaches the disk in one write.
    QByteArray bytes;
    QXmlStreamWriter streamWriter;
};
