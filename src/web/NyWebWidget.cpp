/*
 * Hosts a browser view under a navigation bar and loads a start address lazily. The constructor
 * stacks the bar and the view in a column, wires the bar's buttons to history moves and wires the
 * view's progress to the bar's status text. The first showEvent loads the address, and the
 * destructor cuts the wiring and stops loading before Qt deletes the children.
 */
#include "web/NyWebWidget.h"

#include "core/NyLog.h"
#include "web/NyWebBar_widget.h"
#include "web/NyWebPage.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QWebEngineView>

NyWebWidget::NyWebWidget(QWidget* parent, const QUrl& startAddress)
    : NyFrameWidget(parent)
    , column(new NySettableColumnWidget(this))
    , bar(new NyWebBar_widget(this))
    , view(new QWebEngineView(this))
    , startAddress(startAddress)
{
    NyLog::instance()->trace("NyWebWidget - NyWebWidget\n");
    column->boxLayout()->setSpacing(0);
    connect(bar->backButton, &NyButtonWidget::buttonClicked, this, &NyWebWidget::onBackClick);
    connect(bar->nextButton, &NyButtonWidget::buttonClicked, this, &NyWebWidget::onNextClick);

    view->setPage(new NyWebPage(view));
    connect(view, &QWebEngineView::loadProgress, this, &NyWebWidget::onLoadProgress);

    column->addWidget(bar, 0, Qt::AlignTop);
    // The view takes stretch 10 against the bar's 0, so all spare height goes to the page.
    column->addWidget(view, 10);
    setWidget(column, 0);
    NyLog::instance()->trace("NyWebWidget - NyWebWidget over\n");
}

NyWebWidget::~NyWebWidget()
{
    NyLog::instance()->trace("NyWebWidget - ~NyWebWidget\n");
    // No progress report may reach the widget while its children go.
    disconnect();
    view->disconnect(this);
    bar->backButton->disconnect(this);
    bar->nextButton->disconnect(this);
    view->stop();
    NyLog::instance()->trace("NyWebWidget - ~NyWebWidget over\n");
}

void NyWebWidget::showEvent(QShowEvent* event)
{
    NyFrameWidget::showEvent(event);
    if (started)
        return;
    // Set before the load, and even for a refused address, so later shows neither reload the page
    // nor log again.
    started = true;
    if (NyWebPage::isLoadable(startAddress)) {
        view->load(startAddress);
    } else if (!startAddress.isEmpty()) {
        // User name and password are stripped before the address reaches the log.
        const QByteArray shown = startAddress.toDisplayString(QUrl::RemoveUserInfo).toLocal8Bit();
        NyLog::instance()->trace("NyWebWidget - showEvent: %s is neither https nor a local file\n",
                                 shown.constData());
    }
}

void NyWebWidget::onBackClick()
{
    NyLog::instance()->trace("NyWebWidget - onBackClick\n");
    view->back();
}

void NyWebWidget::onNextClick()
{
    NyLog::instance()->trace("NyWebWidget - onNextClick\n");
    view->forward();
}

void NyWebWidget::onLoadProgress(int percent)
{
    NyLog::instance()->trace("NyWebWidget - onLoadProgress\n");
    // 100 clears the text, so a finished page shows no status; 42 shows as "42 %".
    if (percent == 100)
        bar->statusText->setText(QString());
    else
        bar->statusText->setText(QString::number(percent) + tr(" %"));
    NyLog::instance()->trace("NyWebWidget - onLoadProgress over\n");
}
