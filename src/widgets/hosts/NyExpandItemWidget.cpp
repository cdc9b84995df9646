/*
 * Draws and drives the header line of a collapsible section: a state icon, an optional picture and
 * a title, laid out left to right in the inherited main line. The owning section calls
 * setExpandMode, directly or through onExpandModeUpdated, and setLocked. Every state change reruns
 * updateTextColors, so the title's weight, slant and colour follow mode, level and hover. A mouse
 * release only emits expandClicked, and the owner decides what follows. While the header is
 * hovered and unlocked it may offer a "more" button, which opens morePage in a contextual view
 * that lives until it reports itself hidden or the header is destroyed.
 */
#include "widgets/hosts/NyExpandItemWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/text/NyTextWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The image for an expanded section. collapseIcon is shown while collapsed and is also the icon
// the constructor starts with.
const char* const expandIcon = "nyData/nyIcon/iconExpand.png";
const char* const collapseIcon = "nyData/nyIcon/iconCollapse.png";

}

// The picture and title are created without a parent and placed into the main line by addWidget
// below. The icon starts at size 0x0 with the collapsed image, and pictureSize starts at 16x16 to
// match the picture.
NyExpandItemWidget::NyExpandItemWidget(const QString& titleText, const QString& picturePath, QWidget* parent)
    : NyItemWidget(parent)
    , title(new NyTextWidget(titleText, nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , picture(new NyPictureWidget(picturePath, QSize(16, 16), nullptr, true))
    , icon(new NyPictureWidget(QString::fromLatin1(collapseIcon), QSize(0, 0), nullptr, true))
    , pictureSize(16, 16)
{
    NyLog::instance()->trace("NyExpandItemWidget - ctor\n");
    mainLine()->boxLayout()->setContentsMargins(3, 3, 3, 3);
    mainLine()->boxLayout()->setSpacing(4);
    // This order is the left-to-right order. The title gets stretch 10 against 0 for the others,
    // so it takes the spare width, and a "more" button added later lands after it.
    addWidget(icon, 0);
    addWidget(picture, 0, Qt::AlignLeft);
    addWidget(title, 10, Qt::AlignLeft);
    // With an empty path the picture stays in the layout but is hidden; setPicture shows it again.
    if (picturePath.isEmpty())
        picture->hide();
    // mode starts collapsed, so the title begins italic and not bold.
    updateTextColors();
    NyLog::instance()->trace("NyExpandItemWidget - ctor over\n");
}

NyExpandItemWidget::~NyExpandItemWidget()
{
    NyLog::instance()->trace("NyExpandItemWidget - ~NyExpandItemWidget\n");
    // A bare disconnect() drops every connection from this object's signals before the pop-up is
    // scheduled for deletion.
    disconnect();
    if (view)
        view->deleteLater();
    view = nullptr;
}

NyContextualView* NyExpandItemWidget::contextualView() const
{
    return view.data();
}

void NyExpandItemWidget::setText(const QString& text)
{
    title->setText(text);
}

void NyExpandItemWidget::setPicture(const QString& path)
{
    // Loads at the size last given to setPictureSize, and shows the picture even if the
    // constructor hid it.
    picture->setPixmap(path, pictureSize, false);
    picture->show();
}

void NyExpandItemWidget::setPictureSize(const QSize& size)
{
    // Stored so that a later setPicture loads at this size too.
    pictureSize = size;
    picture->setSize(size, false);
}

void NyExpandItemWidget::setHighlighted(int newLevel)
{
    // Equal levels skip the recolour. Level 0 makes a plain header, which gets no theme colour and
    // paints nothing at rest. Any other value is also the gradient alpha in paintEvent, so the
    // default 255 is fully opaque.
    if (newLevel == level)
        return;
    level = newLevel;
    updateTextColors();
}

// A locked header shows its section as open and offers no toggle; unlocking
// brings the icon back as it was.
void NyExpandItemWidget::setLocked(bool on)
{
    locked = on;
    if (on) {
        icon->hide();
        // mode is set directly, not through setExpandMode, so the icon image is left as it was.
        // Unlocking does not reset mode; it stays expanded until the owner calls setExpandMode.
        mode = EXPAND_WIDGET_EXPANDED;
        updateTextColors();
        update();
    } else {
        icon->show();
    }
}

void NyExpandItemWidget::setExpandMode(int newMode)
{
    mode = newMode;
    updateTextColors();
    // Any value other than the two enum constants still changes mode and the colours but leaves
    // the icon image as it is.
    if (newMode == EXPAND_WIDGET_EXPANDED)
        icon->setPixmap(QString::fromLatin1(expandIcon), QSize(0, 0), false);
    else if (newMode == EXPAND_WIDGET_COLLAPSED)
        icon->setPixmap(QString::fromLatin1(collapseIcon), QSize(0, 0), false);
    updateTextColors();
    update();
}

void NyExpandItemWidget::onExpandModeUpdated(expandWidgetMode newMode)
{
    setExpandMode(newMode);
}

// An open section has a bold title, a closed one an italic title; the theme's
// text colour marks an open or hovered header unless the header is plain.
void NyExpandItemWidget::updateTextColors()
{
    // Worked cases: level 255, collapsed and not hovered gives black italic, and hovering turns it
    // the theme colour. Level 0 stays black even when expanded.
    const bool coloured = level != 0 && (mode == EXPAND_WIDGET_EXPANDED || highlighted);
    title->setColor(coloured ? NyTextWidget::themeTextPseudoColor : QColor(Qt::black));
    title->setBold(mode == EXPAND_WIDGET_EXPANDED);
    title->setItalic(mode != EXPAND_WIDGET_EXPANDED);
}

void NyExpandItemWidget::enterEvent(QEnterEvent* event)
{
    // While locked, hover neither reaches the base class nor changes the look nor offers the more
    // button.
    if (locked)
        return;
    NyItemWidget::enterEvent(event);
    updateTextColors();
    // A button is built at most once per hover, and only if both moreEnabled and a morePage are
    // set. leaveEvent resets more to null so the next hover builds a fresh one.
    if (moreEnabled && morePage && !more) {
        more = new NyButtonWidget(tr("more"), nullptr, QString());
        connect(more, &NyButtonWidget::buttonClicked, this, &NyExpandItemWidget::onMoreClicked);
        addWidget(more, 0, Qt::AlignLeft);
    }
}

void NyExpandItemWidget::leaveEvent(QEvent* event)
{
    if (locked)
        return;
    NyItemWidget::leaveEvent(event);
    updateTextColors();
    if (more) {
        removeWidget(more);
        // deleteLater defers deletion to the event loop.
        more->deleteLater();
        more = nullptr;
    }
}

void NyExpandItemWidget::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release comes here; the header has no pressed look.
    event->accept();
}

void NyExpandItemWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Also while locked: the section decides whether it listens.
    Q_EMIT expandClicked();
}

void NyExpandItemWidget::onMoreClicked()
{
    NyLog::instance()->trace("NyExpandItemWidget - onMoreClicked\n");
    // Only one pop-up at a time: while view is still alive, a click does nothing.
    if (view || !morePage)
        return;
    // The page takes the header's current title before the view is given it.
    morePage->setTitle(title->getText());
    view = new NyContextualView(this);
    view->setPage(morePage);
    // The pop-up is anchored at the more button, or at the header itself if the button is already
    // gone.
    view->showAt(more ? static_cast<QWidget&>(*more) : static_cast<QWidget&>(*this), 0, 0);
}

void NyExpandItemWidget::onViewHidden(NyContextualView&)
{
    NyLog::instance()->trace("NyExpandItemWidget - onViewHidden");
    // The argument is ignored; whatever view is current is deleted later and forgotten.
    if (view)
        view->deleteLater();
    view = nullptr;
}

void NyExpandItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    NyPainterController* painterController = NyPainterController::instance();
    const NyStyle* style = NyStyle::instance();
    const QRectF whole(0, 0, width(), height());

    // An expanded or hovered header uses the level as its alpha, 255 by default. A closed header
    // at rest uses a fixed 100 instead, unless its level is 0.
    int alpha = level;
    if (mode != EXPAND_WIDGET_EXPANDED && !highlighted) {
        // A plain closed header at rest paints nothing at all.
        if (level == 0)
            return;
        alpha = 100;
    }
    QColor top = style->gradientTopColor;
    QColor bottom = style->gradientBottomColor;
    top.setAlpha(alpha);
    bottom.setAlpha(alpha);
    painterController->paintGradientRect(painter, whole, top, bottom, false, false);

    // A one-pixel grey line along the bottom edge for every non-plain header, closed ones at rest
    // included.
    if (level != 0)
        painterController->paintRect(painter, QRect(0, height() - 1, width(), 1), QColor(100, 100, 100, 150), false);
}
