#include "look/NySmileyController.h"

#include "core/NyLog.h"
// The smiley panel's buttons come from the widget kit: the one place where
// the smiley table reaches into it.
#include "widgets/controls/NyButtonWidget.h"

#include <QTextCursor>
#include <QTextDocument>

NySmileyController::NySmileyController() = default;

NySmileyController::~NySmileyController()
{
    disconnect();
}

void NySmileyController::Creating()
{
    NyLog::instance()->trace("NySmileyController - Creating\n");
    // Built afresh: a second call must not list the pictures twice.
    codeMap.clear();
    canonicalMap.clear();
    imagePaths.clear();

    struct Row {
        const char* picture;
        QVector<QString> codes; // the first is the one the buttons type
    };
    // Every code goes through tr() here, where the table is built, so that a
    // language can use its own codes; the list below only names them.
    const QVector<Row> rows = {
        { "Smile.png", { tr(":-)"), tr(":)") } },
        { "Frown.png", { tr(":-("), tr(":(") } },
        { "BigSmile.png", { tr(":-D"), tr(":D"), tr(":-d"), tr(":d") } },
        { "StickingOutTongue.png", { tr(":-P"), tr(":P"), tr(":-p"), tr(":p") } },
        { "Wink.png", { tr(";-)"), tr(";)") } },
        { "Blush.png", { tr(":-$"), tr(":$") } },
        { "Crying.png", { tr(":'-("), tr(":'(") } },
    };
    for (const Row& row : rows) {
        const QString path = QLatin1String("nyData/nySmileys/") + QLatin1String(row.picture);
        for (const QString& code : row.codes)
            addCode(code, path);
        canonicalMap.insert(row.codes.first(), path);
        imagePaths.append(path);
    }
}

void NySmileyController::addCode(const QString& code, const QString& path)
{
    codeMap.insert(code, path);
}

void NySmileyController::insertSmileys(QTextDocument* document)
{
    if (!document)
        return;
    for (auto it = codeMap.constBegin(); it != codeMap.constEnd(); ++it)
        replaceCode(document, it.key(), it.value());
}

void NySmileyController::replaceCode(QTextDocument* document, const QString& code, const QString& picturePath)
{
    if (!document || code.isEmpty())
        return;
    // Each hit is replaced by a picture, so searching again from the start
    // finds the next one and the loop ends when none is left.
    QTextCursor cursor = document->find(code, 0);
    while (!cursor.isNull()) {
        cursor.insertImage(picturePath);
        cursor = document->find(code, 0);
    }
}

QString NySmileyController::getSmile_from_Index(int i)
{
    NyLog::instance()->trace("NySmileyController - getSmile_from_Index");
    if (i < 0 || i >= imagePaths.size())
        return QString();
    const QString& path = imagePaths.at(i);
    for (auto it = canonicalMap.constBegin(); it != canonicalMap.constEnd(); ++it)
        if (it.value() == path)
            return it.key();
    return QString();
}

QVector<NyButtonWidget*> NySmileyController::createSmileyButtons()
{
    QVector<NyButtonWidget*> buttons;
    buttons.reserve(imagePaths.size());
    for (const QString& path : std::as_const(imagePaths))
        buttons.append(new NyButtonWidget(QString(), nullptr, path));
    return buttons;
}
