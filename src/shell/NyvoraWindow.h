#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPoint>
#include <QRect>

class NyButtonWidget;
class NyDisableWidget;
class NyPictureWidget;
class NySettableLineWidget;
class NySizeGripWidget;
class NyTextWidget;

// Base of every top-level window the program draws itself. It has no system
// frame: its outline is a rectangle with a bevelled top-left corner, its
// title band is painted, invisible grips in the corners resize it, the
// surface drags it, it maximises to the desktop's available area on its own,
// and a veil covers it below the title band while a pop-up is open.
// Derived windows append their content to the column below the title bar.
class NyvoraWindow : public NySettableColumnWidget
{
    Q_OBJECT
public:
    explicit NyvoraWindow(const QString& title = QString(), const QString& iconPath = QString(), QWidget* parent = nullptr);
    ~NyvoraWindow() override;

    // Covers the window below its title band; Enable removes the cover.
    virtual void Disable();
    virtual void Enable();

    void maximize();
    void unmaximize();

    QString getTitle() const;
    NyDisableWidget* getVeil() const { return veil; }
    bool isMaximized() const { return maximized; }
    QRect getNormalGeometry() const { return normalGeometry; }

    NySettableLineWidget* titleBar;
    NyTextWidget* titleText;
    NyPictureWidget* icon;
    // Never placed in the title bar: no window shows it.
    NyButtonWidget* minimizeButton;
    NyButtonWidget* maximizeButton;
    NyButtonWidget* closeButton;
    bool dragging = false;
    // (-1, -1) while no pointer position is recorded.
    QPoint lastPosition = QPoint(-1, -1);
    NySizeGripWidget* topLeftGrip;
    NySizeGripWidget* topRightGrip;
    NySizeGripWidget* bottomLeftGrip;
    NySizeGripWidget* bottomRightGrip;
    bool showsWallpaper = false;

public Q_SLOTS:
    virtual void onMinimizeClicked(NyButtonWidget& button);
    virtual void onMaximizeClicked(NyButtonWidget& button);
    virtual void onCloseClicked(NyButtonWidget& button);
    void onThemeApplied();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeGrips();
    void setGripsVisible(bool visible);

    NyDisableWidget* veil = nullptr;
    bool maximized = false;
    QRect normalGeometry = QRect(-1, -1, -1, -1);
};
