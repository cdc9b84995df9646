#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// One colour theme: a named set of colours and a drawing type. Plain record,
// owned by the style's theme list and never copied. Every text colour keeps a
// contrast of at least 4.5:1 (WCAG) with what it is painted on: foreground
// and softText on background, itemText on itemTop and itemBottom, foreground
// on buttonTop and buttonBottom (textPairs).
class NyTheme
{
public:
    NyTheme(const QString& name, const QColor& background, const QColor& barTop, const QColor& barBottom,
            const QColor& gradientTop, const QColor& gradientBottom, const QColor& border,
            const QColor& foreground, int type);

    NyTheme(const NyTheme&) = delete;
    NyTheme& operator=(const NyTheme&) = delete;

    bool isGloss() const { return type == 2; }
    bool isShaded() const { return type == 1; }
    bool isFlat() const { return type == 0; }

    // Stored colours, seen through the current identity's wallpaper (alpha 200 while there is one).
    QColor getBackgroundColor() const;
    QColor getBarTopColor() const;
    QColor getBarBottomColor() const;

    QString name;
    QColor background;
    QColor barTop;
    QColor barBottom;
    QColor gradientTop;
    QColor gradientBottom;
    QColor border;
    QColor foreground;
    QColor softText;
    QColor buttonTop;
    QColor buttonBottom;
    QColor highlightText;
    QColor itemTop;
    QColor itemBottom;
    // The text of a hovered or selected row, painted over itemTop and itemBottom.
    QColor itemText;
    // 0 flat, 1 shaded, 2 gloss.
    int type;

    // A text colour of the theme and a colour it is painted on.
    struct TextPair
    {
        const char* text;
        const char* background;
        QColor NyTheme::*textColor;
        QColor NyTheme::*backgroundColor;
    };
    static const QVector<TextPair>& textPairs();
    // The WCAG contrast ratio of two opaque colours, from 1 to 21.
    static double contrast(const QColor& first, const QColor& second);
    // A colour that carries a meaning (a blocked contact's red, a link's
    // blue) as it can be read on each of the grounds: the colour itself
    // where it has 4.5:1 on all of them, else the least mix of it with
    // black or with white that has; where none has, the mix that comes
    // nearest.
    static QColor readable(const QColor& wanted, const QVector<QColor>& grounds);
};
