#pragma once

#include "look/NyStyle.h"
#include "look/NyTheme.h"

#include <QPalette>
#include <QString>
#include <QTest>
#include <QWidget>

// Tests that run a widget through the ten colour themes.
namespace NyThemeTables {

// One row of a data table per theme (column "theme"), or two with the
// column "hovered": at rest, then under the pointer.
inline void addThemeRows(bool withHover = false)
{
    QTest::addColumn<QString>("theme");
    if (withHover)
        QTest::addColumn<bool>("hovered");
    for (const NyTheme* theme : NyStyle::instance()->themes) {
        if (!withHover) {
            QTest::newRow(qPrintable(theme->name)) << theme->name;
            continue;
        }
        for (const bool hovered : { false, true })
            QTest::newRow(qPrintable(theme->name + (hovered ? QStringLiteral(", hovered") : QString())))
                << theme->name << hovered;
    }
}

// The theme for as long as the object lives; the first theme again after.
struct AppliedTheme {
    explicit AppliedTheme(const QString& name) { NyStyle::instance()->applyTheme(name, false); }
    ~AppliedTheme() { NyStyle::instance()->applyTheme(QStringLiteral("Default apple"), false); }
    AppliedTheme(const AppliedTheme&) = delete;
    AppliedTheme& operator=(const AppliedTheme&) = delete;
};

// The widget fills itself with the theme's background, as the page that
// holds it in the program.
inline void fillAsThePage(QWidget& widget)
{
    widget.setAutoFillBackground(true);
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, NyStyle::instance()->backgroundColor);
    widget.setPalette(colours);
}

}
