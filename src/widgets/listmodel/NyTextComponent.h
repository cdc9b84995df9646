#pragma once

#include "widgets/listmodel/NyBaseComponent.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class NyTextBrowser_widget;
class QPainter;
class QRect;
class QTextDocument;
class QWidget;

// The text of a list row, plain or rich, with its font and colour. A short
// text can be typed in character by character on the global tick. Rich text
// is another person's HTML: it is cleaned before it is shown and gets the
// smiley pictures.
class NyTextComponent : public NyBaseComponent
{
    Q_OBJECT
public:
    NyTextComponent(const QString& text, NyBaseItem* owner, bool animate, bool rich);
    ~NyTextComponent() override;

    void setText(const QString& text, bool animate);
    // What is shown now: the part typed so far while typing, else the whole text.
    QString text() const;
    // Puts what is shown now into a document, as setting its content to
    // text() would: while typing it is copied from the typed document, which
    // costs far less than reading the typed part's HTML again.
    void fillDocument(QTextDocument* document) const;
    bool isTyping() const { return typingDocument != nullptr; }

    void setBold(bool bold);
    void setPointSize(int points);
    void setColor(const QColor& colour);
    void setFont(const QFont& font);
    int fontHeight() const;

    static QFont defaultFont();
    static int textWidth(const QString& text, const QFont* font);

    void draw(QPainter* painter, const QRect& rect, int alignment);
    void drawDocument(QPainter* painter, const QPoint& position, QTextDocument* document);

    // The program's one text browser, lent to the row under the pointer.
    void takeTextBrowser(QWidget* parent);
    void showTextBrowser();
    void hideTextBrowser();

    QString fullText;
    QString typedText;
    QFont font;
    QColor colour;
    QTextDocument* typingDocument = nullptr;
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
    // The whole text, read once per run: each step copies it and cuts it.
    QTextDocument* wholeDocument = nullptr;
    QString wholePlain;
    QString typedPlain;

    void startTyping();
    void stopTyping();
    // Written out with the component's font as the document's own, so that a
    // document reading the result shows the text in that font.
    QString withSmileys(const QString& html) const;
};
