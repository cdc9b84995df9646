#include "shell/NyEventWidget.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

const int toastWidth = 200;
const int toastHeight = 100;

}

NyEventWidget::NyEventWidget(NyMasterUser* identity, const QString& title, const QString& text,
                             const QString& picturePath, int timeoutMs, QWidget* parent)
    : NyvoraWindow(title, QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
    , masterUser(identity)
{
    NyLog::instance()->trace("NyEventWidget - NyEventWidget\n");
    setFixedSize(toastWidth, toastHeight);

    row = new NySettableLineWidget(this);
    picture = new NyPictureWidget(picturePath, QSize(48, 48), this);
    // The bubble cleans the text itself: a toast may carry another person's message.
    bubble = new NyBubbleWidget(text, QColor(0, 0, 0, 0), false, 2, this);

    maximizeButton->hide();

    picture->setFramed(true);
    bubble->paragraph->paragraph->setFontSize(7);
    bubble->setMaximumHeight(70);

    row->addSpacing(5);
    row->addWidget(picture, 0, Qt::Alignment());
    row->addWidget(bubble, 0, Qt::AlignVCenter);
    addWidget(row, 10);

    connect(&timer, &QTimer::timeout, this, &NyEventWidget::onTimeout);
    timer.setSingleShot(true);
    lifeMs = timeoutMs;

    setWindowFlags(Qt::ToolTip);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyEventWidget::onTimeout);
}

void NyEventWidget::showAt(const QPoint& position)
{
    if (closed)
        return;
    NyLog::instance()->trace("NyEventWidget - showAt\n");
    move(position);
    show();
    // Its life starts when it is seen, not while it waited for a place.
    if (lifeMs > 0)
        timer.start(lifeMs);
}

NyEventWidget::~NyEventWidget()
{
    NyLog::instance()->trace("NyEventWidget - ~NyEventWidget\n");
    disconnect();
}

void NyEventWidget::Finish()
{
    if (closed)
        return;
    NyLog::instance()->trace("NyEventWidget - Finish\n");
    timer.stop();
    closed = true;
    hide();
    Q_EMIT timeout(*this);
}

void NyEventWidget::onTimeout()
{
    Finish();
}

void NyEventWidget::onCloseClicked(NyButtonWidget&)
{
    Finish();
}

void NyEventWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void NyEventWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (closed)
        return;
    NyLog::instance()->trace("NyEventWidget - clicked\n");
    // Receivers run while the toast is whole; it is deleted later, so they
    // may still read its title and identity.
    QPointer<NyEventWidget> self(this);
    Q_EMIT eventClick(*this);
    if (self)
        Finish();
}
