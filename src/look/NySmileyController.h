#pragma once

#include "core/NySingleton.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class NyButtonWidget;
class QTextDocument;

// The text smileys that rich text shows as pictures. Built once at start-up,
// after the translators: a translation may replace a code.
class NySmileyController : public QObject, public NySingleton<NySmileyController>
{
    Q_OBJECT
public:
    NySmileyController();
    ~NySmileyController() override;

    void Creating();

    void insertSmileys(QTextDocument* document);
    void replaceCode(QTextDocument* document, const QString& code, const QString& picturePath);

    // The code that a click on the i-th button types; empty past the last one.
    QString getSmile_from_Index(int i);
    // One button per picture, in display order, without text or parent; the
    // caller owns them. A button's index is the one it later passes above.
    QVector<NyButtonWidget*> createSmileyButtons();

    // Every code to the path of its picture.
    QMap<QString, QString> codeMap;
    // The first code of each picture to the picture's path.
    QMap<QString, QString> canonicalMap;
    // The pictures in the order their buttons are shown.
    QVector<QString> imagePaths;

private:
    void addCode(const QString& code, const QString& path);
    // Replaces every code of the list, in its order, by its picture.
    void replaceCodes(QTextDocument* document, const QVector<QPair<QString, QString>>& codes);
    // Whether a block's text can be put back with QTextCursor::insertText
    // as one block.
    static bool rewritable(QStringView text);
};
