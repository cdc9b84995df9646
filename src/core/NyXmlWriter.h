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
// Stored files are readable by their owner only.
class NyXmlWriter : public QObject
{
    Q_OBJECT
public:
    NyXmlWriter(const QString& path, const QString& rootName);
    ~NyXmlWriter() override;

    void writeValue(const QString& name, const QString& text);
    void openElement(const QString& name);
    void closeElement();
    // Replaces the old file only with a complete, well-formed document; on
    // any error the old file stays as it was.
    void close();

    // The text with every character XML cannot carry (C0 controls but tab,
    // line feed and carriage return, lone surrogates, U+FFFE and U+FFFF)
    // replaced by U+FFFD.
    static QString xmlSafe(const QString& text);

private:
    void lineFeed();
    // True when the writer may go on; a bad name or a write after the root
    // was closed spoils the document, and the save is then cancelled.
    bool accepts(const QString& name);

    static bool isXmlName(const QString& name);

    QSaveFile file;
    // The text is made in memory and reaches the disk in one write.
    QByteArray bytes;
    QXmlStreamWriter streamWriter;
    // Elements open, the root included.
    int depth = 0;
    bool spoiled = false;
};
