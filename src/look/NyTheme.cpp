/*
 * Measures colour contrast the way WCAG does and finds a readable form of a colour that carries a
 * meaning, and makes backgrounds and bars translucent while the style has a wallpaper. luminance
 * feeds both contrast and readable. readable mixes the wanted colour towards black or white in 64
 * steps until it reaches 4.5:1 against every ground. textPairs names each text colour with its
 * ground as member pointers, so one loop can check any theme.
 */
#include "look/NyTheme.h"

#include "look/NyStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// What WCAG asks of a text's contrast with its ground.
const double wantedContrast = 4.5;

// The relative luminance WCAG gives an opaque colour, from 0 to 1.
double luminance(const QColor& colour)
{
    // The sRGB channel is made linear before weighting: channel 255 gives 1 and channel 0 gives 0,
    // so white has luminance 1 and black 0.
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// Backgrounds and bars let the identity's wallpaper show through.
QColor throughWallpaper(const QColor& colour)
{
    if (NyStyle::instance()->getWallpaper().isEmpty())
        return colour;
    QColor result = colour;
    // Alpha 200 of 255 lets the wallpaper show through; without a wallpaper the colour stays as
    // stored.
    result.setAlpha(200);
    return result;
}

}

// itemTop and itemBottom start as the bar colours, and the remaining text and button colours start
// fixed; all are public and can be set after construction.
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
    , itemText(Qt::white)
    , type(type)
{
}

const QVector<NyTheme::TextPair>& NyTheme::textPairs()
{
    // Built once on the first call. The member pointers let a caller read both colours of a pair
    // from any theme.
    static const QVector<TextPair> pairs = {
        { "foreground", "background", &NyTheme::foreground, &NyTheme::background },
        { "softText", "background", &NyTheme::softText, &NyTheme::background },
        { "itemText", "itemTop", &NyTheme::itemText, &NyTheme::itemTop },
        { "itemText", "itemBottom", &NyTheme::itemText, &NyTheme::itemBottom },
        { "foreground", "buttonTop", &NyTheme::foreground, &NyTheme::buttonTop },
        { "foreground", "buttonBottom", &NyTheme::foreground, &NyTheme::buttonBottom },
    };
    return pairs;
}

double NyTheme::contrast(const QColor& first, const QColor& second)
{
    // The 0.05 keeps the ratio finite, and brighter over darker keeps it at 1 or more: white on
    // black gives 1.05 / 0.05 = 21.
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

QColor NyTheme::readable(const QColor& wanted, const QVector<QColor>& grounds)
{
    // Ground luminances are computed once, because worst runs up to 129 times (the colour, then
    // two mixes per step).
    QVector<double> groundLight;
    for (const QColor& ground : grounds)
        groundLight.append(luminance(ground) + 0.05);
    // The lowest contrast of a colour with the grounds.
    const auto worst = [&groundLight](const QColor& colour) {
        const double light = luminance(colour) + 0.05;
        // 21 is the highest ratio, so with no grounds worst gives 21 and the wanted colour comes
        // back unchanged.
        double lowest = 21.0;
        for (const double ground : std::as_const(groundLight))
            lowest = std::min(lowest, light > ground ? light / ground : ground / light);
        return lowest;
    };
    // Alpha is dropped, since luminance reads only the red, green and blue channels.
    const QColor opaque(wanted.red(), wanted.green(), wanted.blue());
    QColor nearest = opaque;
    double nearestContrast = worst(opaque);
    if (nearestContrast >= wantedContrast)
        return opaque;
    // Step by step away from the colour, the darker way first at each step.
    const int steps = 64;
    for (int step = 1; step <= steps; ++step) {
        for (const int towards : { 0, 255 }) {
            // Rounded weighted mix: channel 200 at step 32 towards 0 gives (6400 + 32) / 64 = 100.
            const auto mix = [&](int channel) { return (channel * (steps - step) + towards * step + steps / 2) / steps; };
            const QColor mixed(mix(opaque.red()), mix(opaque.green()), mix(opaque.blue()));
            const double reached = worst(mixed);
            if (reached >= wantedContrast)
                return mixed;
            // Only a strictly higher contrast replaces the nearest, so a tie keeps the lesser mix.
            if (reached > nearestContrast) {
                nearest = mixed;
                nearestContrast = reached;
            }
        }
    }
    return nearest;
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
