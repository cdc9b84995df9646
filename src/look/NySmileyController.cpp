#include "look/NySmileyController.h"

#include "core/NyLog.h"
// The smiley panel's buttons come from the widget kit: the one place where
// the smiley table reaches into it.
#include "widgets/controls/NyButtonWidget.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include <algorithm>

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
    QVector<QPair<QString, QString>> codes;
    for (auto it = codeMap.constBegin(); it != codeMap.constEnd(); ++it)
        codes.append({ it.key(), it.value() });
    replaceCodes(document, codes);
}

void NySmileyController::replaceCode(QTextDocument* document, const QString& code, const QString& picturePath)
{
    if (!document || code.isEmpty())
        return;
    replaceCodes(document, { { code, picturePath } });
}

void NySmileyController::replaceCodes(QTextDocument* document, const QVector<QPair<QString, QString>>& codes)
{
    // Codes are matched as QTextDocument::find matches them: without regard
    // to case, within one block, non-breaking spaces taken as spaces. Each
    // code in turn replaces all its occurrences, leftmost first, by its
    // picture; a picture is no text any code can match, so the search goes
    // on after the last replacement instead of from the start, and every
    // code is looked for in the block's text as one string. The document is
    // changed afterwards, once per run of neighbouring equal pictures, and
    // laid out once at the end.
    struct Hit {
        qsizetype at;
        qsizetype length;
        const QString* picture;
    };
    QTextCursor cursor(document);
    bool editing = false;
    QVector<Hit> hits;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        hits.clear();
        for (const auto& [code, picture] : codes) {
            if (code.isEmpty())
                continue;
            for (qsizetype at = text.indexOf(code, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(code, at + code.size(), Qt::CaseInsensitive)) {
                hits.append({ at, code.size(), &picture });
                // What a picture took is no longer text for the next codes.
                std::fill(text.begin() + at, text.begin() + at + code.size(), QChar::ObjectReplacementCharacter);
            }
        }
        if (hits.isEmpty())
            continue;
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
        if (!editing) {
            cursor.beginEditBlock();
            editing = true;
        }
        const qsizetype start = block.position();
        // Each picture stands for one character where its code stood.
        qsizetype shift = 0;
        for (qsizetype i = 0; i < hits.size();) {
            qsizetype j = i + 1;
            qsizetype end = hits.at(i).at + hits.at(i).length;
            while (j < hits.size() && hits.at(j).at == end && *hits.at(j).picture == *hits.at(i).picture) {
                end += hits.at(j).length;
                ++j;
            }
            QTextImageFormat format;
            format.setName(*hits.at(i).picture);
            cursor.setPosition(int(start + hits.at(i).at - shift));
            cursor.setPosition(int(start + end - shift), QTextCursor::KeepAnchor);
            cursor.insertText(QString(j - i, QChar::ObjectReplacementCharacter), format);
            shift += (end - hits.at(i).at) - (j - i);
            i = j;
        }
    }
    if (editing)
        cursor.endEditBlock();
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
