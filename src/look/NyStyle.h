#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QColor>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <QVector>

class NyTheme;

// The one place that holds the look: named colours, status colours and dots,
// the bubble palette, picture folders and the colour themes. It is also a
// widget style (a proxy over Fusion) set on a few widgets only, where it
// removes frames and focus rectangles and turns antialiasing on.
// Never destroyed: widgets read its members until the process ends.
class NyStyle : public QProxyStyle, public NySingleton<NyStyle>
{
    Q_OBJECT
public:
    NyStyle();
    ~NyStyle() override;

    void init();

    // Status colours and dots.
    const QColor& getStatusColor(Status s) const;
    const QPixmap& getStatusIcon(int s) const;
    const QPixmap& getSmallStatusIcon(int s) const;
    QString getStatusKey(Status s) const;

    // Palette and colours. Any entry of the palette can come out, white included.
    const QColor& getRandomColor();
    static QString colorToHex(const QColor& c);

    // Folders and files.
    QVector<QString> getFileList(const QString& folder) const;
    QString getWallpaper() const;
    void setWallpaper(const QString& path);
    QPixmap getPixmap(const QString& path) const;

    // Themes.
    void createThemes();
    NyTheme* findTheme(const QString& name) const;
    void applyTheme(const QString& name, bool repaint);
    QColor getBackgroundColor() const;
    QColor getBarTopColor() const;
    QColor getBarBottomColor() const;
    const QColor& getButtonTopColor() const;
    const QColor& getButtonBottomColor() const;
    const QColor& getTextColor() const;
    const QColor& getItemTopColor() const;
    const QColor& getItemBottomColor() const;
    // The text of a hovered or selected row, over the item colours.
    const QColor& getItemTextColor() const;
    // What a row's texts are painted on: the page's background, or the item
    // colours while the row is hovered or selected.
    QVector<QColor> rowGrounds(bool highlighted) const;
    // A blocked contact's name: red, made as much darker or lighter as it
    // takes to read on the grounds it is painted on.
    QColor getBlockedColor(const QVector<QColor>& grounds) const;
    bool isGlossTheme() const;
    bool isShadedTheme() const;
    bool isFlatTheme() const;

    // Style overrides.
    void drawPrimitive(PrimitiveElement e, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement e, const QStyleOption* option, const QWidget* widget) const override;

    QColor backgroundColor;
    QColor borderColor;
    QColor softTextColor;
    QColor outlineColor;
    QColor foregroundColor;
    QColor lightColor;
    QColor gradientTopColor;
    QColor gradientBottomColor;
    QColor defaultBubbleColor;
    QColor onlineColor;
    QColor awayColor;
    QColor busyColor;
    QColor idleColor;
    QColor invisibleColor;
    QColor offlineColor;
    QVector<QColor> palette;
    QVector<QString> paletteNames;
    QString defaultPicture;
    QString avatarFolder;
    QString wallpaperFolder;
    QVector<QString> serviceIcons;
    QVector<NyTheme*> themes;
    NyTheme* currentTheme = nullptr;
    QVector<QPixmap> smallStatusIcons;
    QVector<QPixmap> statusIcons;

Q_SIGNALS:
    void themeApplied(NyTheme& theme);
};
