/*
 * Builds a page's header bar from its NyPageList: a bold white title between a back button and a
 * forward button, each named after the neighbouring page's title when that page has one.
 * layoutTitle places the three widgets and hides any button the page cannot use. When the back
 * button stays, a spacer right of the title balances it. balanceTitle shrinks that spacer whenever
 * the bar's width or the title's size changes, so a long title takes room from the spacer before
 * it gets cut. A click steps the page one page back or forward.
 */
#include "widgets/pages/NyListTitle.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/text/NyTextWidget.h"

#include <QEvent>
#include <QPainter>
#include <QSpacerItem>

NyListTitle::NyListTitle(NyPageList* owner, QWidget* parent)
    : NySettableLineWidget(parent)
    , page(owner)
{
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(2);

    // A missing page gives an empty title.
    titleText = new NyTextWidget(owner ? owner->title : QString(), this, QSizePolicy(),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    titleText->setSize(11);
    titleText->setBold(true);
    titleText->setColor(Qt::white);

    // Plain arrows unless the neighbouring pages have titles; the forward button is built even
    // though layoutTitle always hides it.
    previousButton = new NyButtonWidget(tr("<"), this, QString());
    nextButton = new NyButtonWidget(tr(">"), this, QString());
    for (NyButtonWidget* button : { previousButton, nextButton }) {
        button->boxLayout()->setContentsMargins(2, 2, 2, 2);
        button->textWidget->setBold(true);
    }

    if (owner) {
        NyPageList* back = owner->backPage();
        if (back && !back->title.isEmpty())
            previousButton->setText(tr("< ") + back->title);
        NyPageList* forward = owner->forwardPage();
        if (forward && !forward->title.isEmpty())
            nextButton->setText(forward->title + tr(" >"));
    }

    layoutTitle();

    connect(previousButton, &NyButtonWidget::buttonClicked, this, &NyListTitle::onPreviousClick);
    connect(nextButton, &NyButtonWidget::buttonClicked, this, &NyListTitle::onNextClick);
}

NyListTitle::~NyListTitle()
{
    NyLog::instance()->trace("NyListTitle - ~NyListTitle\n");
    disconnect();
    NyLog::instance()->trace("NyListTitle - ~NyListTitle over\n");
}

void NyListTitle::layoutTitle()
{
    previousButton->boxLayout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    nextButton->boxLayout()->setSizeConstraint(QLayout::SetDefaultConstraint);

    addWidget(previousButton, 0, Qt::AlignLeft);
    addWidget(titleText, 10, Qt::AlignHCenter | Qt::AlignVCenter);
    addWidget(nextButton, 0, Qt::AlignRight);
    // Raised so the buttons stay above the title wherever their rectangles overlap.
    previousButton->raise();
    nextButton->raise();

    // The header never offers the next page.
    nextButton->hide();

    int w = previousButton->sizeHint().width();
    // A button hidden earlier stays hidden, and so does one on a page that cannot go back; w of 0
    // then means no spacer.
    if (previousButton->isHidden() || !page || !page->canGoBack()) {
        previousButton->hide();
        w = 0;
    }
    if (nextButton->isHidden() || !page || !page->canGoForward())
        nextButton->hide();

    // As wide as the previous button on the other side, so the title stays
    // in the middle of the bar; it asks for no room of its own, so the bar
    // never makes its window wider to keep the title in the middle.
    if (w > 0) {
        balance = new QSpacerItem(w, 0, QSizePolicy::Maximum, QSizePolicy::Minimum);
        // Index 2 comes after the previous button and the title.
        box->insertSpacerItem(2, balance);
        balanceTitle();
    }
}

void NyListTitle::balanceTitle()
{
    if (!balance)
        return;
    const int button = previousButton->sizeHint().width();
    const QMargins margins = box->contentsMargins();
    // Example: a bar of 300 with margins 3 and 3, a button of 60, spacing 2 and a title of 200
    // leaves 32, so the spacer shrinks to 32 and the title keeps its full width. 100 free would be
    // capped at 60, the button's width and a full balance.
    const int free = width() - margins.left() - margins.right() - button - box->spacing()
                   - titleText->sizeHint().width();
    const int side = qBound(0, free, button);
    // Returning when nothing changed matters: the invalidate below leads to another layout request
    // and so back here, which would otherwise repeat without end.
    if (balance->sizeHint().width() == side)
        return;
    balance->changeSize(side, 0, QSizePolicy::Maximum, QSizePolicy::Minimum);
    box->invalidate();
}

bool NyListTitle::event(QEvent* event)
{
    // A new title asks for a new layout: its width decides the free side.
    if (event->type() == QEvent::LayoutRequest)
        balanceTitle();
    return NySettableLineWidget::event(event);
}

void NyListTitle::resizeEvent(QResizeEvent* event)
{
    NySettableLineWidget::resizeEvent(event);
    // A wider or narrower bar changes the free room.
    balanceTitle();
}

void NyListTitle::showNavigation()
{
    // The spacer is owned by the layout, so it is not deleted here; nulling the pointer keeps
    // balanceTitle off it while the box is rebuilt.
    balance = nullptr;
    NySettableListWidget::clear();
    previousButton->show();
    nextButton->show();
    layoutTitle();
}

void NyListTitle::hideNavigation()
{
    balance = nullptr;
    NySettableListWidget::clear();
    previousButton->hide();
    nextButton->hide();
    layoutTitle();
}

void NyListTitle::onPreviousClick()
{
    // Zero steps to the back page itself, no further.
    if (page)
        page->GoBack(0);
}

void NyListTitle::onNextClick()
{
    if (page)
        page->GoForward(0);
}

void NyListTitle::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    NyPainterController* paint = NyPainterController::instance();
    paint->paintGlossBar(painter, QRectF(0, 0, w, h), 0, false, QColor(0, 0, 0, 0), QColor(0, 0, 0, 0));
    // The grey line runs along the bottom row, the reverse of the footer's top line.
    paint->paintRect(painter, QRect(QPoint(0, h - 1), QPoint(w - 1, h - 1)), QColor(100, 100, 100, 150), false);
}
