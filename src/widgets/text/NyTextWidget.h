#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One painted line of text, cut with "..." at the right to the width it
// gets. Its colour may name a colour of the style, so the text follows the
// colour theme without being told.
class NyTextWidget : public QWidget
{
    Q_OBJECT
public:
    // Colours that stand for a colour of the style, resolved at every paint
    // (opaque black stands for the style's foreground colour).
    static const QColor lightPseudoColor;
    static const QColor softTextPseudoColor;
    static const QColor themeTextPseudoColor;
    // A blocked contact's name, on the page and on a hovered or selected row.
    static const QColor blockedPseudoColor;
    static const QColor blockedItemPseudoColor;
    // The colour of the current style that a pseudo colour stands for, or
    // any other colour as it is.
    static QColor styleColor(const QColor& colour);

    explicit NyTextWidget(const QString& text, QWidget* parent = nullptr, QSizePolicy policy = QSizePolicy(),
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    ~NyTextWidget() override;

    void setText(const QString& text);
    void setColor(const QColor& colour);
    void setFont(const QFont& font);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setSize(int points);
    void elideText();

    QString getText() const { return text; }
    QString getShownText() const { return shownText; }
    QColor getColor() const { return colour; }
    QFont getFont() const { return font; }
    int getSize() const { return pointSize; }
    // The colour the text is drawn in now.
    QColor resolvedColor() const;

    QSize sizeHint() const override;

    QString text;

Q_SIGNALS:
    void textUpdate(NyTextWidget& widget);
    void boldUpdate(NyTextWidget& widget);
    void italicUpdate(NyTextWidget& widget);
    void fontUpdate(NyTextWidget& widget);
    void sizeUpdate(NyTextWidget& widget);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText;
    QFont font;
    QColor colour;
    int pointSize = 8;
    Qt::Alignment alignment;
};
