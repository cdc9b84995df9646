#pragma once

#include "core/NySafeHtml.h"
#include "widgets/listmodel/NyBaseComponent.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class NyMessageDocument;
class NyTextBrowser_widget;
class QPainter;
class QRect;
class QWidget;

// The text of a list row, plain or rich, with its font and colour. A short
// text can be typed in character by character on the global tick. Rich text
// may be another person's: it comes in cleaned and gets the smiley pictures.
class NyTextComponent : public NyBaseComponent
{
    Q_OBJECT
public:
    // A plain text.
    NyTextComponent(const QString& text, NyBaseItem* owner, bool animate);
    // A rich text.
    NyTextComponent(const NySafeHtml& html, NyBaseItem* owner, bool animate);
    ~NyTextComponent() override;

    void setText(const QString& text, bool animate);
    void setText(const NySafeHtml& html, bool animate);
    // What is shown now: the part typed so far while typing, else the whole
    // text; the markup of a rich text.
    QString text() const;
    // The whole text, however much of it is typed so far.
    const QString& wholeText() const { return rich ? fullHtml.html() : fullText; }
    // Puts what is shown now into a document, as setting its content to
    // text() would: while typing it is copied from the typed document, which
    // costs far less than reading the typed part's HTML again.
    void fillDocument(NyMessageDocument* document) const;
    bool isTyping() const { return typingDocument != nullptr; }

    void setBold(bool bold);
    void setPointSize(int points);
    // The colour of the text, or of rich text without a colour of its own.
    // A pseudo colour of the style (NyTextWidget) is looked up at every
    // paint, so that the text follows a theme change at once.
    void setColor(const QColor& colour);
    QColor shownColour() const;
    void setFont(const QFont& font);
    int fontHeight() const;

    static QFont defaultFont();
    static int textWidth(const QString& text, const QFont* font);

    void draw(QPainter* painter, const QRect& rect, int alignment);
    void drawDocument(QPainter* painter, const QPoint& position, NyMessageDocument* document);

    // The program's one text browser, lent to the row under the pointer.
    void takeTextBrowser(QWidget* parent);
    void showTextBrowser();
    void hideTextBrowser();

    QFont font;
    QColor colour;
    NyMessageDocument* typingDocument = nullptr;
    int typedCount = 0;
    bool rich;
    NyTextBrowser_widget* textBrowser = nullptr;
    int stepDelay = 0;
    int accumulatedMs = 0;

Q_SIGNALS:
    void updateText(const QString& text);

public Q_SLOTS:
    void onTypeText(int ms);
    void onTextBrowser_newParent();

private:
    // The whole text and the part typed so far: a plain text's own, or the
    // markup of a rich one.
    QString fullText;
    QString typedText;
    NySafeHtml fullHtml;
    NySafeHtml typedHtml;
    // The whole text, read once per run: each step copies it and cuts it.
    NyMessageDocument* wholeDocument = nullptr;
    QString wholePlain;
    QString typedPlain;

    void showText(bool animate);
    void fill(NyMessageDocument& document) const;
    void startTyping();
    void stopTyping();
    // Written out with the component's font as the document's own, so that a
    // document reading the result shows the text in that font.
    NySafeHtml withSmileys(NyMessageDocument& document) const;
};
