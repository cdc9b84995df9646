#pragma once

#include <QDataStream>
#include <QFile>
#include <QObject>
#include <QString>

// File and folder functions used by every part of the program; all paths
// are relative to the working folder (the executable's folder).
class NyFileStream : public QObject
{
    Q_OBJECT
public:
    NyFileStream(const QString& path, QIODevice::OpenMode mode);
    ~NyFileStream() override;

    bool Open(const QString& path, QIODevice::OpenMode mode);
    void Close();
    bool isOpen() const { return opened; }

    static void Rename(const QString& oldPath, const QString& newPath);
    static void DeleteFile(const QString& path);
    static void DeleteFolder(const QString& path);
    static void CreateDirectory(const QString& path);
    // Makes a stored file its owner's alone (mode 0600), or a stored folder
    // and everything in it (folders 0700, files 0600), whatever an older
    // run or another program left; linked entries are not followed.
    static void ProtectFile(const QString& path);
    static void ProtectTree(const QString& folderPath);
    // Names compare as the case says; the own pictures of an identity compare
    // without regard to case, so that no two differ by case alone.
    static QString GenerateFileName(const QString& folder, const QString& prefix,
                                    Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static QString GenerateFolderName(const QString& folder, const QString& prefix);

private:
    QString path;
    QFile file;
    QDataStream stream;
    bool opened = false;
};
