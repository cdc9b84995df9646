#include "shell/NyEventItemWidget.h"

#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "shell/NyEvent.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

NyEventItemWidget::NyEventItemWidget(NyEvent* record, QWidget* parent)
    : NyItemWidget(parent)
    , event(record)
{
    NyLog::instance()->trace("NyEventItemWidget - NyEventItemWidget\n");
    picture = new NyPictureWidget(record->iconPath, QSize(16, 16), this);
    column = new NySettableColumnWidget(this);
    // A title may be another person's address or nick: isolated, so that it
    // cannot move the colon.
    titleText = new NyTextWidget(NyRemoteText::isolate(record->title) + tr(" :"), this, QSizePolicy(),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    titleText->setBold(true);
    // Records carry other people's texts (a login, a first message), kept
    // cleaned: a row shows the start of one.
    description = new NyInfoWidget(shownDescription(), this);
    // The text wraps in the width the row has: its one-line width never
    // widens the row, so what sits below it is placed once and stays.
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Expanding);
    wrapping.setHeightForWidth(true);
    description->paragraph->setSizePolicy(wrapping);

    addWidget(picture, 0, Qt::AlignTop);
    column->addWidget(titleText, 0);
    if (record->title.isEmpty())
        titleText->hide();
    column->addWidget(description, 10);
    column->boxLayout()->setSpacing(0);
    addWidget(column, 0);

    backgroundEnabled = false;
    connect(record, &NyEvent::eventUpdated, this, &NyEventItemWidget::onEventUpdated);
    connect(this, &NyItemWidget::itemClicked, this, &NyEventItemWidget::onClicked);
}

NySafeHtml NyEventItemWidget::shownDescription() const
{
    return event->description.shortened(descriptionLimit);
}

void NyEventItemWidget::onEventUpdated(NyEvent&)
{
    if (!event->title.isEmpty())
        titleText->setText(NyRemoteText::isolate(event->title) + tr(" :"));
    description->setText(shownDescription());
}

void NyEventItemWidget::onClicked()
{
    event->activate();
}

NyEventItemWidget::~NyEventItemWidget()
{
    NyLog::instance()->trace("NyEventItemWidget - ~NyEventItemWidget\n");
    disconnect();
}

void NyEventItemWidget::updateTextColors()
{
}

void NyEventItemWidget::onClose()
{
    NyLog::instance()->trace("NyEventItemWidget - onClose\n");
    Q_EMIT eventClose(*this);
}

void NyEventItemWidget::enterEvent(QEnterEvent* enter)
{
    NyItemWidget::enterEvent(enter);
    if (closeButton)
        return;
    closeButton = new NyButtonWidget(tr("x"), this);
    if (closeButton->textWidget)
        closeButton->textWidget->setBold(true);
    closeButton->show();
    placeCloseButton();
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyEventItemWidget::onClose);
}

void NyEventItemWidget::leaveEvent(QEvent* leave)
{
    NyItemWidget::leaveEvent(leave);
    if (!closeButton)
        return;
    // Taken first: hiding a button under the pointer sends this row a
    // leave event at once, which must find no button left to drop.
    NyButtonWidget* button = closeButton;
    closeButton = nullptr;
    button->hide();
    button->deleteLater();
}

void NyEventItemWidget::resizeEvent(QResizeEvent* resize)
{
    NyItemWidget::resizeEvent(resize);
    if (closeButton)
        placeCloseButton();
}

void NyEventItemWidget::placeCloseButton()
{
    closeButton->raise();
    closeButton->move(width() - closeButton->width() - 2, 2);
}
