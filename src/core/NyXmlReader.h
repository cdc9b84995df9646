#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QXmlStreamReader>

// Reads a stored file in one forward pass, finding elements by name in
// document order: whatever a search passes over is lost for this reader, so
// loaders ask for values in the order the writer put them.
class NyXmlReader : public QObject
{
    Q_OBJECT
public:
    explicit NyXmlReader(const QString& path);
    ~NyXmlReader() override;

    bool findElement(const QString& name, const QString& stopName);
    bool isElement(const QString& name) const;
    // The second text is accepted for the loaders' sake and plays no part.
    QString getValue(const QString& name, const QString& unused = QString());
    void close();

    // Loaders read a found value's text themselves (readElementText).
    QXmlStreamReader streamReader;

private:
    bool isNamed(const QString& name) const;

    QFile file;
};
