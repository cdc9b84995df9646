#include "look/NySmileyController.h"

#include "core/NyLog.h"
// The smiley panel's buttons come from the widget kit: the one place where
// the smiley table reaches into it.
#include "widgets/controls/NyButtonWidget.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// A character without regard to case, as QString compares without it.
char16_t fold(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
    const char32_t folded = QChar::toCaseFolded(char32_t(c.unicode()));
    return folded > 0xffff ? u : char16_t(folded);
}

struct Match {
    qsizetype at;
    qsizetype length;
    qsizetype code; // its place in the list of codes
};

// The codes found in a document's raw text, in text order. Codes are matched
// as QTextDocument::find matches them: without regard to case, within one
// block, non-breaking spaces taken as spaces. Each code in turn takes all
// its occurrences, leftmost first; what a code took is no text for the
// codes after it.
QVector<Match> findCodes(QString text, const QVector<QPair<QString, QString>>& codes)
{
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    // Folded once here, the text compares with a folded code character by
    // character. Halves of surrogate pairs stay as they are: a code holding
    // one is compared by QString, which folds the pair as one character.
    for (QChar& c : text)
        c = QChar(fold(c));
    // A code can only start where the text has its first character: those
    // places are gathered in one pass, by that character, and each code is
    // tried only there.
    QVarLengthArray<char16_t, 8> starts;
    for (const auto& entry : codes) {
        const QString& code = entry.first;
        if (!code.isEmpty() && !code.at(0).isSurrogate() && !starts.contains(fold(code.at(0))))
            starts.append(fold(code.at(0)));
    }
    QVector<QVector<qsizetype>> places(starts.size());
    for (qsizetype at = 0; at < text.size(); ++at)
        for (qsizetype k = 0; k < starts.size(); ++k)
            if (starts.at(k) == text.at(at).unicode())
                places[k].append(at);

    // The code that took each place, by where it starts.
    QVector<int> taken;
    bool any = false;
    for (qsizetype c = 0; c < codes.size(); ++c) {
        const QString& code = codes.at(c).first;
        // A block's text never holds a block's end, so such a code never
        // matches; nor may a code match a picture.
        if (code.isEmpty() || code.contains(QChar::ParagraphSeparator) || code.contains(QChar(0xfdd0))
            || code.contains(QChar(0xfdd1)) || code.contains(QChar::ObjectReplacementCharacter))
            continue;
        const auto take = [&](qsizetype at) {
            if (!any) {
                taken.fill(-1, text.size());
                any = true;
            }
            taken[at] = int(c);
            // What a picture took is no longer text for the next codes.
            std::fill(text.begin() + at, text.begin() + at + code.size(), QChar::ObjectReplacementCharacter);
        };
        if (code.at(0).isSurrogate()) {
            for (qsizetype at = text.indexOf(code, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(code, at + code.size(), Qt::CaseInsensitive))
                take(at);
            continue;
        }
        QVarLengthArray<char16_t, 8> folded;
        bool simple = true;
        for (const QChar unit : code) {
            folded.append(fold(unit));
            simple = simple && !unit.isSurrogate();
        }
        qsizetype from = 0;
        for (const qsizetype at : std::as_const(places[starts.indexOf(folded.at(0))])) {
            if (at < from)
                continue;
            if (at + code.size() > text.size())
                break;
            if (simple) {
                qsizetype same = 0;
                while (same < code.size() && text.at(at + same).unicode() == folded.at(same))
                    ++same;
                if (same < code.size())
                    continue;
            } else if (QStringView(text).mid(at, code.size()).compare(code, Qt::CaseInsensitive) != 0) {
                continue;
            }
            take(at);
            from = at + code.size();
        }
    }
    QVector<Match> matches;
    for (qsizetype at = 0; any && at < text.size();) {
        if (taken.at(at) < 0) {
            ++at;
            continue;
        }
        const qsizetype length = codes.at(taken.at(at)).first.size();
        matches.append({ at, length, taken.at(at) });
        at += length;
    }
    return matches;
}

}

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
    // The codes are found in the document's whole text at once, where the
    // characters that part blocks keep a code within its block.
    //
    // The document pays for every edit in its own bookkeeping, far more than
    // for the text an edit carries. A block with one run of pictures gets
    // one edit in place; a block with more is written anew: its text is
    // taken out in one edit and put back, piece by piece, with the pictures
    // in place of their codes and the rest of the text in its own formats.
    // All of it is one edit block, laid out once at the end.

    // One format per picture, made once: the document recognises a format
    // it has seen before faster than a new one.
    QVector<QTextImageFormat> pictures;
    // Each code's picture, by its place in the list above.
    QVector<qsizetype> pictureOf(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        qsizetype same = 0;
        while (same < i && codes.at(same).second != codes.at(i).second)
            ++same;
        if (same == i) {
            pictureOf[i] = pictures.size();
            pictures.append(QTextImageFormat());
            pictures.last().setName(codes.at(i).second);
        } else {
            pictureOf[i] = pictureOf.at(same);
        }
    }
    // The raw text holds each character at its place in the document.
    const QString original = document->toRawText();
    const QVector<Match> matches = findCodes(original, codes);
    if (matches.isEmpty())
        return;
    // Neighbouring equal pictures become one run: one piece of text. A block
    // end lies between any two runs of different blocks.
    struct Run {
        qsizetype at;
        qsizetype end;
        qsizetype count;
        qsizetype picture;
    };
    QVector<Run> runs;
    for (const Match& match : matches) {
        const qsizetype picture = pictureOf.at(match.code);
        if (!runs.isEmpty() && runs.last().end == match.at && runs.last().picture == picture) {
            runs.last().end += match.length;
            ++runs.last().count;
        } else {
            runs.append({ match.at, match.at + match.length, 1, picture });
        }
    }

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // How much shorter than the original the document now is: each run
    // leaves one character per picture where its codes stood.
    qsizetype shift = 0;
    QTextBlock block = document->begin();
    for (qsizetype first = 0; first < runs.size();) {
        // Blocks before the one being edited are done: the original place of
        // this block is its place now plus what they lost.
        while (block.isValid() && block.position() + shift + block.length() <= runs.at(first).at)
            block = block.next();
        if (!block.isValid())
            break;
        const qsizetype origin = block.position() + shift;
        const qsizetype length = block.length() - 1;
        qsizetype last = first + 1;
        while (last < runs.size() && runs.at(last).at < origin + length)
            ++last;
        const QStringView blockText = QStringView(original).mid(origin, length);

        // The formats of the block's text, by where they start in it.
        struct Piece {
            qsizetype at;
            QTextCharFormat format;
        };
        QVector<Piece> formats;
        bool rewrite = last - first > 1 && rewritable(blockText);
        for (auto it = block.begin(); rewrite && !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            formats.append({ fragment.position() - block.position(), fragment.charFormat() });
            // insertText drops a format's tie to a text object.
            rewrite = !fragment.charFormat().hasProperty(QTextFormat::ObjectIndex);
        }
        if (!rewrite) {
            // Each picture stands for one character where its codes stood.
            for (qsizetype i = first; i < last; ++i) {
                const Run& run = runs.at(i);
                cursor.setPosition(int(run.at - shift));
                cursor.setPosition(int(run.end - shift), QTextCursor::KeepAnchor);
                cursor.insertText(QString(run.count, QChar::ObjectReplacementCharacter), pictures.at(run.picture));
                shift += (run.end - run.at) - run.count;
            }
            first = last;
            continue;
        }
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + int(length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        qsizetype piece = 0;
        // Puts back the block's original text from `from` to `to` in its formats.
        const auto putText = [&](qsizetype from, qsizetype to) {
            while (from < to) {
                while (piece + 1 < formats.size() && formats.at(piece + 1).at <= from)
                    ++piece;
                const qsizetype end = piece + 1 < formats.size() ? std::min(to, formats.at(piece + 1).at) : to;
                cursor.insertText(blockText.mid(from, end - from).toString(), formats.at(piece).format);
                from = end;
            }
        };
        qsizetype done = 0;
        for (qsizetype i = first; i < last; ++i) {
            const Run& run = runs.at(i);
            putText(done, run.at - origin);
            cursor.insertText(QString(run.count, QChar::ObjectReplacementCharacter), pictures.at(run.picture));
            done = run.end - origin;
            shift += (run.end - run.at) - run.count;
        }
        putText(done, length);
        first = last;
    }
    cursor.endEditBlock();
}

bool NySmileyController::rewritable(QStringView text)
{
    // QTextCursor::insertText starts a new block at these; a block's own text
    // rarely holds one, and where it does the block is edited in place.
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
            || c == QChar(0xfdd0) || c == QChar(0xfdd1))
            return false;
    return true;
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
