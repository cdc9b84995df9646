#include "look/NyTheme.h"

#include "look/NyStyle.h"

namespace {

// Backgrounds and bars let the identity's wallpaper show through.
QColor throughWallpaper(const QColor& colour)
{
    if (NyStyle::instance()->getWallpaper().isEmpty())
        return colour;
    QColor result = colour;
    result.setAlpha(200);
    return result;
}

}

NyTheme::NyTheme(const QString& name, const QColor& background, const QColor& barTop, const QColor& barBottom,
                 const QColor& gradientTop, const QColor& gradientBottom, const QColor& border,
                 const QColor& foreground, int type)
    : name(name)
    , background(background)
    , barTop(barTop)
    , barBottom(barBottom)
    , gradientTop(gradientTop)
    , gradientBottom(gradientBottom)
    , border(border)
    , foreground(foreground)
    , softText(100, 100, 100)
    , buttonTop(Qt::white)
    , buttonBottom(200, 200, 200)
    , highlightText(Qt::white)
    , itemTop(barTop)
    , itemBottom(barBottom)
    , type(type)
{
}

QColor NyTheme::getBackgroundColor() const
{
    return throughWallpaper(background);
}

QColor NyTheme::getBarTopColor() const
{
    return throughWallpaper(barTop);
}

QColor NyTheme::getBarBottomColor() const
{
    return throughWallpaper(barBottom);
}
