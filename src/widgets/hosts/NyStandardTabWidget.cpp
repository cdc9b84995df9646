/*
 * Builds a tab button from a picture and a bold label laid out in one row, and paints a rounded
 * button background behind them. The tab host links the button's clicked signal to its switch slot
 * and broadcasts each selection back through onSelect, which every button hears. Each button then
 * decides for itself whether it became selected or lost the selection. The hover flag from enter
 * and leave events and the state set through setSelected both feed backgroundType, which
 * paintEvent hands to the painter controller.
 */
#include "widgets/hosts/NyStandardTabWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The size the picture is loaded at, both in the constructor and on every onPictureUpdated.
const QSize tabPicture(20, 20);

}

NyStandardTabWidget::NyStandardTabWidget(const QString& text, const QString& picturePath, QWidget* parent)
    : NySettableColumnWidget(parent)
    , row(new NySettableLineWidget(this))
    , label(new NyTextWidget(text, nullptr, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , picture(new NyPictureWidget(picturePath, tabPicture, nullptr, true))
{
    label->setBold(true);
    // The label sits right of the picture, both centred on the button's
    // height; a button without text is just the picture in its margin.
    box->setContentsMargins(3, 3, 3, 3);
    row->boxLayout()->setSpacing(4);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    NySettableListWidget::addWidget(row);
    if (text.isEmpty())
        label->hide();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

NyStandardTabWidget::~NyStandardTabWidget()
{
    // Cuts every connection from this button's signals before its children go.
    disconnect();
}

void NyStandardTabWidget::setSelected(int newState)
{
    state = newState;
    update();
}

void NyStandardTabWidget::setPictureSize(QSize size)
{
    pictureSizeSet = size;
    picture->setSize(size, false);
}

// Hover outranks the attention state: state 2 paints as 2 only while the pointer is away, and
// paints as 1 when hovered. State 0 paints as 0 unless hovered.
int NyStandardTabWidget::backgroundType() const
{
    if (state == 1 || hover)
        return 1;
    return state == 2 ? 2 : 0;
}

// Every button of the bar receives every selection. The chosen button moves to 1 and announces it.
// Any other button moves from 1 to 0 and announces the loss; a button in state 0 or 2 stays as it
// is.
void NyStandardTabWidget::onSelect(QWidget& tab)
{
    NyLog::instance()->trace("NyStandardTabWidget - onSelect\n");
    if (&tab == this) {
        setSelected(1);
        Q_EMIT tabSelected(*this);
    } else if (state == 1) {
        setSelected(0);
        Q_EMIT tabUnselected(*this);
    }
    // An attention state stays until its own tab is selected.
}

void NyStandardTabWidget::onTextUpdated(QString text)
{
    label->setText(text);
    // The constructor hides the label for an empty text, so the first text set later must make it
    // visible. The label is shown even if the new text is itself empty.
    if (label->isHidden())
        label->show();
}

void NyStandardTabWidget::onPictureUpdated(QString path)
{
    picture->setPixmap(path, tabPicture, false);
}

void NyStandardTabWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes this widget the one the matching release is delivered to.
    event->accept();
}

// The click counts wherever the mouse is let go, as with every kit button.
void NyStandardTabWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Any button's release counts, not only the left one.
    Q_EMIT clicked(*this);
}

void NyStandardTabWidget::enterEvent(QEnterEvent*)
{
    hover = true;
    update();
}

void NyStandardTabWidget::leaveEvent(QEvent*)
{
    hover = false;
    update();
}

void NyStandardTabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the background is painted here; the picture and label children draw over it.
    NyPainterController::instance()->paintButtonBackground(painter, rect(), backgroundType());
}
