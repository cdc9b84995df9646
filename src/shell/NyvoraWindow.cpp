/*
 * Builds the frameless top-level window. The constructor assembles the title bar and four corner
 * grips, then wires the buttons and the style's theme signal. maximize and unmaximize switch
 * between the screen's available area and a saved normal geometry, hiding the grips while
 * maximised. Mouse press, move and release move the window by pointer deltas. Each resize re-masks
 * the window to the painter controller's tab outline and places the grips and the veil again;
 * paintEvent draws the background, an optional wallpaper and the title band.
 */
#include "shell/NyvoraWindow.h"

#include "core/NyLog.h"
#include "look/NyDisableWidget.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/boxes/NySizeGripWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

namespace {

// Side of each square corner grip, in pixels.
const int gripSize = 10;
// Height of the painted title band; the veil starts just below it.
const int bandHeight = 24;

// With no primary screen this is an empty rect, which contains no point, so mouseMoveEvent then
// never moves the window.
QRect availableArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}

NyvoraWindow::NyvoraWindow(const QString& title, const QString& iconPath, QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
{
    NyLog::instance()->trace("NyvoraWindow - NyvoraWindow\n");
    setWindowTitle(title);

    titleBar = new NySettableLineWidget(this);
    titleText = new NyTextWidget(title, this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
    icon = new NyPictureWidget(iconPath, QSize(16, 16), this);
    minimizeButton = new NyButtonWidget(tr("-"), this);
    maximizeButton = new NyButtonWidget(tr("+"), this);
    closeButton = new NyButtonWidget(tr("x"), this);
    // The minimise button is built, hidden and not added to the title bar, though its click is
    // still connected.
    minimizeButton->hide();
    minimizeButton->rectangular = true;
    maximizeButton->rectangular = true;
    closeButton->rectangular = true;

    topLeftGrip = new NySizeGripWidget(this);
    topRightGrip = new NySizeGripWidget(this);
    bottomLeftGrip = new NySizeGripWidget(this);
    bottomRightGrip = new NySizeGripWidget(this);

    setMouseTracking(true);
    // One-pixel margins keep the children inside the grey outline that paintEvent draws on the
    // window's edge.
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(0);

    titleText->setColor(Qt::white);
    titleText->setBold(true);
    // A button may have no text widget, so each one is checked before it is made bold.
    for (NyButtonWidget* button : { minimizeButton, maximizeButton, closeButton })
        if (button->textWidget)
            button->textWidget->setBold(true);

    titleBar->addWidget(icon, 0, Qt::AlignLeft);
    titleBar->addSpacing(3);
    titleBar->addWidget(titleText, 10, Qt::AlignLeft);
    titleBar->addWidget(maximizeButton, 0, Qt::AlignRight);
    titleBar->addSpacing(5);
    titleBar->addWidget(closeButton, 0, Qt::AlignRight);
    titleBar->boxLayout()->setSpacing(0);
    titleBar->boxLayout()->setContentsMargins(4, 4, 4, 4);

    // The title bar is the column's first item; whatever derived windows add goes below it and the
    // 6-pixel gap.
    addWidget(titleBar, 0, Qt::AlignBottom);
    addSpacing(6);

    // The grips are not in the layout: placeGrips moves them by hand on each resize.
    for (NySizeGripWidget* grip : { topLeftGrip, topRightGrip, bottomLeftGrip, bottomRightGrip })
        grip->setFixedSize(gripSize, gripSize);

    // Without the system frame, dragging, resizing and maximising all come from this class.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    connect(minimizeButton, &NyButtonWidget::buttonClicked, this, &NyvoraWindow::onMinimizeClicked);
    connect(maximizeButton, &NyButtonWidget::buttonClicked, this, &NyvoraWindow::onMaximizeClicked);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyvoraWindow::onCloseClicked);
    connect(NyStyle::instance(), &NyStyle::themeApplied, this, &NyvoraWindow::onThemeApplied);
}

NyvoraWindow::~NyvoraWindow()
{
    NyLog::instance()->trace("NyvoraWindow - ~NyvoraWindow\n");
    // This drops connections from this window's own signals; connections where the window is the
    // receiver, like the style's, need the separate call below.
    disconnect();
    // The style outlives every window; its connection to us must go too.
    if (NyStyle::exists())
        QObject::disconnect(NyStyle::instance(), nullptr, this, nullptr);
}

QString NyvoraWindow::getTitle() const
{
    return titleText->getText();
}

// --- Veil ---------------------------------------------------------------------------

void NyvoraWindow::Disable()
{
    // A second Disable keeps the existing veil instead of stacking another one.
    if (veil)
        return;
    veil = new NyDisableWidget(this);
    veil->raise();
    // Example: a 400 x 300 window gets a veil at (1, 25) of 398 x 274, leaving the band and the
    // one-pixel border uncovered.
    veil->move(1, bandHeight + 1);
    veil->resize(width() - 2, height() - bandHeight - 2);
    veil->show();
}

void NyvoraWindow::Enable()
{
    if (!veil)
        return;
    // Deleting the child removes it from the window; resetting the pointer lets a later Disable
    // build a new veil.
    delete veil;
    veil = nullptr;
}

// --- Buttons ------------------------------------------------------------------------

void NyvoraWindow::onMinimizeClicked(NyButtonWidget&)
{
    showMinimized();
}

void NyvoraWindow::onMaximizeClicked(NyButtonWidget&)
{
    // The toggle follows this class's own flag, not Qt's window state.
    if (maximized)
        unmaximize();
    else
        maximize();
}

void NyvoraWindow::onCloseClicked(NyButtonWidget&)
{
    close();
}

void NyvoraWindow::onThemeApplied()
{
    update();
}

// --- Maximise -----------------------------------------------------------------------

void NyvoraWindow::maximize()
{
    if (maximized)
        return;
    NyLog::instance()->trace("NyvoraWindow - maximize\n");
    maximized = true;
    // The current geometry is saved before it is replaced, for unmaximize to restore.
    normalGeometry = QRect(pos(), size());
    // The whole available area, its origin included: a panel at the top or
    // the left of the screen must not cover the window.
    setGeometry(availableArea());
    maximizeButton->setText(tr("-"));
    // Grips are hidden while maximised, and resizeEvent does not place them in that state.
    setGripsVisible(false);
}

void NyvoraWindow::unmaximize()
{
    if (!maximized)
        return;
    NyLog::instance()->trace("NyvoraWindow - unmaximize\n");
    maximized = false;
    // showNormal clears any Qt minimised or maximised state before the saved position and size are
    // applied.
    showNormal();
    move(normalGeometry.topLeft());
    resize(normalGeometry.size());
    maximizeButton->setText(tr("+"));
    setGripsVisible(true);
    // (-1, -1, -1, -1) marks that no normal geometry is saved.
    normalGeometry = QRect(-1, -1, -1, -1);
}

void NyvoraWindow::setGripsVisible(bool visible)
{
    for (NySizeGripWidget* grip : { topLeftGrip, topRightGrip, bottomLeftGrip, bottomRightGrip })
        grip->setVisible(visible);
}

// --- Dragging -----------------------------------------------------------------------

void NyvoraWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press anywhere that reaches this widget starts a drag; the (-1, -1) mark makes the first
    // move only record the pointer.
    dragging = true;
    lastPosition = QPoint(-1, -1);
}

void NyvoraWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    dragging = false;
}

void NyvoraWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A maximised window stays where it is.
    if (!dragging || maximized)
        return;
    const QPoint pointer = event->globalPosition().toPoint();
    // Outside the available area the drag pauses and keeps its last position.
    if (!availableArea().contains(pointer))
        return;
    // The window moves by the pointer's delta: last (100, 100) and now (110, 95) moves it by (10,
    // -5).
    if (lastPosition.x() != -1 || lastPosition.y() != -1)
        move(pos() + pointer - lastPosition);
    lastPosition = pointer;
}

// --- Shape and painting ---------------------------------------------------------------

void NyvoraWindow::resizeEvent(QResizeEvent* event)
{
    NySettableColumnWidget::resizeEvent(event);
    // The mask clips the window to the tab outline, so everything outside the bevelled shape
    // becomes see-through and takes no clicks.
    const QPainterPath outline = NyPainterController::instance()->tabPath(QRect(0, 0, width(), height()));
    setMask(QRegion(outline.toFillPolygon().toPolygon(), Qt::OddEvenFill));
    // Grips keep their places while maximised because they are hidden.
    if (!maximized)
        placeGrips();
    if (veil) {
        veil->raise();
        veil->move(1, bandHeight + 1);
        veil->resize(width() - 2, height() - bandHeight - 2);
    }
    // repaint draws at once rather than queueing, so the new mask and the new painting appear
    // together.
    repaint();
}

void NyvoraWindow::placeGrips()
{
    const int w = width();
    const int h = height();
    topLeftGrip->move(0, 0);
    // Example: a 400 x 300 window with 10-pixel grips puts them at (0, 0), (390, 0), (0, 290) and
    // (390, 290).
    topRightGrip->move(w - topRightGrip->width(), 0);
    bottomLeftGrip->move(0, h - bottomLeftGrip->height());
    bottomRightGrip->move(w - bottomRightGrip->width(), h - bottomRightGrip->height());
    for (NySizeGripWidget* grip : { topLeftGrip, topRightGrip, bottomLeftGrip, bottomRightGrip })
        grip->raise();
}

void NyvoraWindow::paintEvent(QPaintEvent*)
{
    NyStyle* style = NyStyle::instance();
    // Before the style has its themes there are no colours to paint with.
    if (!style->currentTheme)
        return;
    NyPainterController* paint = NyPainterController::instance();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The path is built on w - 1 by h - 1 so the one-pixel pen stays inside the widget.
    painter.setPen(QColor(150, 150, 150));
    painter.setBrush(QBrush(style->getBackgroundColor(), Qt::SolidPattern));
    painter.drawPath(paint->tabPath(QRect(0, 0, w - 1, h - 1)));

    const QString wallpaper = style->getWallpaper();
    // A wallpaper is painted only when this window asks for one, the style names one and the
    // pixmap loads.
    if (showsWallpaper && !wallpaper.isEmpty()) {
        const QPixmap picture = style->getPixmap(wallpaper);
        if (!picture.isNull())
            paint->paintPixmapCropped(painter, picture, QRect(0, 0, w, h));
    }

    // A gloss bar over the top band, then a 5-pixel shadow below it that fades from black at alpha
    // 150 to transparent.
    paint->paintGlossBar(painter, QRectF(0, 0, w, bandHeight), 0, false, QColor(0, 0, 0, 0), QColor(0, 0, 0, 0));
    paint->paintGradientRect(painter, QRectF(0, bandHeight, w, 5), QColor(0, 0, 0, 150), QColor(255, 255, 255, 0),
                             false, false);
}
