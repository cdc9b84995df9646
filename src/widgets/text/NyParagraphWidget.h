#pragma once

#include "core/NySafeHtml.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class NyMessageDocument;
class NyTextBrowser_widget;

// A short piece of rich text that paints itself from its own document. Many
// are on screen at once, so none carries a text browser: the one under the
// mouse pointer borrows the program's shared browser and lays it exactly
// over its text, so that the text can be selected and its links clicked.
class NyParagraphWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NyParagraphWidget(const NySafeHtml& html, QWidget* parent = nullptr);
    ~NyParagraphWidget() override;

    void setHtml(const NySafeHtml& html, bool refreshSmileys);
    void setText(const NySafeHtml& html, bool refreshSmileys);
    // Transparent black means no colour: texts are then shown as they come.
    void setTextColor(const QColor& colour);
    // The colour of the text's links, which otherwise take the palette's.
    void setLinkColor(const QColor& colour);
    void setFontSize(int points);
    void setBold(bool bold);
    void setNoWrap(bool noWrap);
    void refreshSmileys();
    void insertImage(int position, const QString& name);
    // Shows a document made elsewhere (a copy with its smileys, a text cut
    // to fit its place) in place of the paragraph's own; the paragraph owns
    // it from now on.
    void takeDocument(NyMessageDocument* laidOut);
    // The document the paragraph paints; the paragraph owns it.
    NyMessageDocument* document() const { return textDocument; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    QFont textFont;
    bool noWrap = false;
    NyTextBrowser_widget* browser = nullptr;
    QColor textColor;

Q_SIGNALS:
    void paragraphUpdate();

public Q_SLOTS:
    void onTextBrowser_newParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    NyMessageDocument* textDocument;
    // The text last given, which a new colour shows again.
    NySafeHtml html;
    // The height last measured for a width other than the shown one.
    mutable const NyMessageDocument* measuredDocument = nullptr;
    mutable int measuredRevision = -1;
    mutable int measuredWidth = -1;
    mutable int measuredHeight = 0;

    void borrowBrowser();
    void sizeBrowser();
    // Gives the browser a copy of the document, dropping the one it showed.
    void copyDocumentToBrowser();
};
