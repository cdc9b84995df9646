#include "contacts/NyContactFlow.h"

#include "contacts/coverflow/NyCoverFlow.h"
#include "contacts/flow/NyUserInfo_widget.h"
#include "contacts/flow/NyUserTitle.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/text/NyTextWidget.h"
#include "widgets/text/NyTitle.h"

#include <QPainter>
#include <QWheelEvent>

namespace {

NyContactController* registry()
{
    return NyContactController::instance();
}

}

NyContactFlow::NyContactFlow(NyGlobalUser* pageOwner, QWidget* parent)
    : NyFrameWidget(parent)
    , owner(pageOwner)
    , column(new NySettableColumnWidget(this))
    , splitter(new NySplitterWidget(Qt::Vertical, this))
    , flowPane(new NySettableColumnWidget(this))
    , detailPane(new NySettableColumnWidget(this))
    , bar(new NySettableLineWidget(this))
    , title(new NyTitle(tr("Contacts"), this))
    , flow(new NyCoverFlow(this))
    , scrollBar(new NyScrollBarWidget(Qt::Horizontal, this))
    , separator(new NySeparatorWidget(this, true))
    , search(new NySearchWidget(this))
    , expandButton(new NyButtonWidget(tr("+"), this))
{
    NyLog::instance()->trace("NyContactFlow - NyContactFlow\n");
    refreshTimer.setSingleShot(true);
    titleTimer.setSingleShot(true);
    connect(&titleTimer, &QTimer::timeout, this, &NyContactFlow::updateTitle);

    // The slides are the registry's contacts, in its order.
    flow->setPictureSource([](int index) {
        const NyContactUser* contact = registry()->contactAt(index);
        return contact ? contact->getPicture() : QString();
    });
    flow->setBackgroundColor(NyStyle::instance()->getBackgroundColor());
    flow->setCenterIndex(0);
    flow->setReflectionEffect(1);
    flow->setMinimumHeight(100);
    // The search box holds the keyboard when the page shows; a click on the
    // flow (or Tab) hands it to the flow, so that its arrow keys move it.
    flow->setFocusPolicy(Qt::StrongFocus);
    flow->setVisible(true);
    column->boxLayout()->setSpacing(0);
    flowPane->boxLayout()->setSpacing(0);
    detailPane->boxLayout()->setSpacing(0);

    flowPane->addWidget(flow, 10, Qt::Alignment());
    expandButton->boxLayout()->setContentsMargins(2, 2, 2, 2);
    expandButton->textWidget->setBold(true);
    bar->addStretch(2);
    bar->addWidget(scrollBar, 10, Qt::Alignment());
    bar->addStretch(2);
    bar->addWidget(expandButton, 0, Qt::Alignment());
    bar->addSpacing(10);
    flowPane->addWidget(bar, 0, Qt::Alignment());

    detailPane->addWidget(separator, 0, Qt::Alignment());
    detailPane->addWidget(search, 0, Qt::Alignment());
    connect(search->lineEdit, &QLineEdit::textChanged, this, &NyContactFlow::onSearchChanged);

    splitter->addWidget(flowPane);
    splitter->addWidget(detailPane);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    const int h = height();
    splitter->setSizes({ h / 2, h - h / 2 });

    frameColor = QColor(4, 4, 4, 0);
    column->addWidget(title, 0, Qt::AlignTop);
    column->addWidget(splitter, 0, Qt::Alignment());
    setWidget(column);
    splitter->hide();

    NyContactController* contacts = registry();
    connect(contacts, &NyContactController::contactRegistered, this, &NyContactFlow::onContactRegistered);
    connect(contacts, &NyContactController::contactUnregistered, this, &NyContactFlow::onContactUnregistered);
    connect(contacts, &NyContactController::contactUpdated, this, &NyContactFlow::onContactUpdated);
    connect(contacts, &NyContactController::contactHighlight, this, &NyContactFlow::onContactHighlight);
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyContactFlow::onLanguageChanged);
    connect(contacts, &NyContactController::contactChanged, this, &NyContactFlow::onContactChanged);
    connect(scrollBar, &QScrollBar::valueChanged, this, &NyContactFlow::onValueChanged);
    connect(scrollBar, &QScrollBar::sliderPressed, this, &NyContactFlow::onSliderPressed);
    connect(expandButton, &NyButtonWidget::buttonClicked, this, &NyContactFlow::onExpandClicked);
    connect(flow, &NyCoverFlow::centerIndexChanged, this, &NyContactFlow::onCenterIndexChanged);
    connect(flow, &NyCoverFlow::finalIndexChanged, this, &NyContactFlow::onFinalIndexChanged);
    connect(NyStyle::instance(), &NyStyle::themeApplied, this, &NyContactFlow::onThemeApplied);

    updateTitle();
    // The contacts registered already, in one pass, whether the page shows or not.
    slidesStale = true;
    syncSlides();
    if (registry()->count() > 0)
        startRefresh();

    connect(&refreshTimer, &QTimer::timeout, this, &NyContactFlow::onSetContactInfo);
    scrollBar->setMaximum(0);
    connect(NyClientController::instance(), &NyClientController::clientDisconnecting, this,
            &NyContactFlow::onClientDisconnecting);
}

NyContactFlow::~NyContactFlow()
{
    NyLog::instance()->trace("NyContactFlow - ~NyContactFlow\n");
    refreshTimer.stop();
}

NyContactUser* NyContactFlow::getCurrentContact() const
{
    return current.data();
}

// The refresh comes 10 ms after the last change of a burst. The timer is
// not restarted at each change (a roster brings thousands): it runs on and,
// when it fires too early, waits for the rest.
void NyContactFlow::startRefresh()
{
    lastChange.start();
    if (!refreshTimer.isActive())
        refreshTimer.start(refreshDelay);
}

void NyContactFlow::setScrollMaximum()
{
    scrollBar->setMaximum(qMax(registry()->count() - 1, 0));
}

void NyContactFlow::updateTitle()
{
    titleTimer.stop();
    if (!isVisible()) {
        titleStale = true;
        return;
    }
    titleStale = false;
    const int n = registry()->count();
    if (n == 0)
        title->setText(tr("Contacts"));
    else
        title->setText(QString::number(n) + QLatin1Char(' ') + (n == 1 ? tr("contact") : tr("contacts")));
}

void NyContactFlow::onLanguageChanged()
{
    updateTitle();
    if (info)
        info->onLanguageChanged();
}

// A hidden page (log-in makes it hidden in the conversation window) lets
// its slides, title and scroll range wait until it shows, and then takes
// them from the registry in one pass: a roster of thousands coming in must
// not move thousands of slides once per contact.
bool NyContactFlow::followLater()
{
    if (isVisible())
        return false;
    slidesStale = true;
    titleStale = true;
    startRefresh();
    return true;
}

void NyContactFlow::syncSlides()
{
    if (!slidesStale)
        return;
    slidesStale = false;
    NyContactController* contacts = registry();
    flow->clear();
    for (int i = 0; i < contacts->count(); ++i)
        flow->addSlide(contacts->contactAt(i)->getPicture());
    if (current && !contacts->isRegistered(current))
        current = nullptr;
    flow->setCenterIndex(current ? contacts->indexOf(current) : 0);
    setScrollMaximum();
    syncScrollBar();
}

void NyContactFlow::onContactRegistered(NyContactUser& contact)
{
    NyLog::instance()->trace("NyContactFlow - onContactRegistered\n");
    if (followLater())
        return;
    // Counted at the next turn of the event loop, once for a burst.
    if (!titleTimer.isActive())
        titleTimer.start(0);
    const int i = registry()->indexOf(&contact);
    if (i != -1)
        flow->insertSlide(uint(i), contact.getPicture());
    startRefresh();
    // The range first: a position past an old maximum would be cut to it and
    // move the flow to another contact.
    setScrollMaximum();
    syncScrollBar();
}

void NyContactFlow::onContactUnregistered(NyContactUser& contact, uint oldIndex)
{
    NyLog::instance()->trace("NyContactFlow - onContactUnregistered\n");
    if (followLater()) {
        // As the flow would have it: the contact that takes the leaving
        // one's place becomes the current one.
        if (&contact == current) {
            const int count = registry()->count();
            current = registry()->contactAt(int(oldIndex) < count ? int(oldIndex) : 0);
        }
        return;
    }
    updateTitle();
    flow->removeSlide(oldIndex);
    setScrollMaximum();
    if (&contact == current) {
        // The flow has already put another slide at its centre.
        current = registry()->contactAt(flow->centerIndex());
        setContactInfo();
    } else if (flow->centerIndex() != 0) {
        startRefresh();
    } else {
        setContactInfo();
    }
    syncScrollBar();
}

void NyContactFlow::onContactUpdated(NyContactUser& contact, uint oldIndex)
{
    NyLog::instance()->trace("NyContactFlow - onContactUpdated\n");
    if (followLater())
        return;
    flow->removeSlide(oldIndex);
    const int i = registry()->indexOf(&contact);
    if (i != -1)
        flow->insertSlide(uint(i), contact.getPicture());
    // The centred contact stays centred at its new place, unless a move is
    // under way. At rest the scroll bar follows the centre, which a contact
    // moving past it shifts as well.
    if (!flow->isMoving()) {
        if (&contact == current && i != -1)
            flow->setCenterIndex(i);
        syncScrollBar();
    }
    startRefresh();
}

void NyContactFlow::onContactChanged(NyContactUser& contact, NyContactController::Change change)
{
    // Slides waiting for the page to show take their pictures then.
    if (change != NyContactController::Change::Picture || slidesStale)
        return;
    const int i = registry()->indexOf(&contact);
    if (i == -1)
        return;
    NyLog::instance()->trace("NyContactFlow - onContactPictureUpdate\n");
    // The contact's own path, read anew: the signal's may be older.
    flow->setSlide(i, contact.getPicture());
}

void NyContactFlow::onCenterIndexChanged(int index)
{
    NyContactUser* centred = registry()->contactAt(index);
    if (centred == current)
        return;
    current = centred;
    startRefresh();
}

void NyContactFlow::onFinalIndexChanged(int index)
{
    onCenterIndexChanged(index);
    syncScrollBar();
}

void NyContactFlow::syncScrollBar()
{
    if (scrollBar->isSliderDown())
        return;
    int position = 0;
    if (current) {
        position = registry()->indexOf(current);
        if (position == -1)
            return;
    }
    scrollBar->setSliderPosition(position);
}

void NyContactFlow::onSetContactInfo()
{
    const qint64 quiet = lastChange.isValid() ? lastChange.elapsed() : refreshDelay;
    if (quiet < refreshDelay) {
        refreshTimer.start(int(refreshDelay - quiet));
        return;
    }
    refreshTimer.stop();
    setContactInfo();
}

void NyContactFlow::setContactInfo()
{
    NyLog::instance()->trace("NyContactFlow - setContactInfo\n");
    createInfo();
    NyContactController* contacts = registry();
    scrollBar->setMinimum(0);
    const int n = contacts->count();
    if (n - 1 > 0)
        scrollBar->setMaximum(n - 1);

    NyContactUser* shown = current;
    if (!shown) {
        // The first contact is shown at the centre: it is the current one
        // from now on, so that a search landing on the centre still has it.
        shown = contacts->contactAt(0);
        if (shown)
            flow->setCenterIndex(0);
        current = shown;
    }
    if (!shown || !contacts->isRegistered(shown)) {
        current = nullptr;
        deleteInfo();
        return;
    }
    if (info)
        info->setContactUser(shown);
    if (userTitle)
        userTitle->setUser(shown);
    flow->UpdateLayout();
}

void NyContactFlow::createInfo()
{
    NyContactController* contacts = registry();
    if (info || contacts->count() == 0)
        return;
    NyLog::instance()->trace("NyContactFlow - createInfo\n");
    info = new NyUserInfo_widget(contacts->contactAt(0), this);
    detailPane->insertWidget(0, info, 0, Qt::Alignment());
    userTitle = new NyUserTitle(this);
    flow->setLayout(*userTitle);
    splitter->show();
}

void NyContactFlow::deleteInfo()
{
    if (!info || registry()->count() != 0)
        return;
    NyLog::instance()->trace("NyContactFlow - deleteInfo\n");
    dropInfo();
}

void NyContactFlow::dropInfo()
{
    // Deferred: the panel may be the one whose button led here.
    detailPane->removeWidget(info);
    info->hide();
    info->deleteLater();
    info = nullptr;
    flow->clearLayout();
    userTitle->hide();
    userTitle->deleteLater();
    userTitle = nullptr;
    splitter->hide();
    current = nullptr;
}

void NyContactFlow::onValueChanged(int value)
{
    flow->showSlide(value);
}

void NyContactFlow::onSliderPressed()
{
    NyLog::instance()->trace("NyContactFlow - onSliderPressed\n");
    search->lineEdit->clear();
    search->lineEdit->setFocus(Qt::OtherFocusReason);
}

void NyContactFlow::onSearchChanged(const QString& text)
{
    if (text.isEmpty())
        return;
    NyLog::instance()->trace("NyContactFlow - onSearchChanged\n");
    syncSlides();
    NyContactController* contacts = registry();
    NyContactUser* found = contacts->findContact(text);
    if (!found)
        return;
    const int i = contacts->indexOf(found);
    if (i != -1)
        flow->showSlide(i);
}

void NyContactFlow::onContactHighlight(NyContactUser& contact)
{
    syncSlides();
    const int i = registry()->indexOf(&contact);
    if (i == -1)
        return;
    NyLog::instance()->trace("NyContactFlow - onContactHighlight\n");
    search->lineEdit->clear();
    flow->showSlide(i);
}

void NyContactFlow::onExpandClicked()
{
    NyLog::instance()->trace("NyContactFlow - onExpandClicked\n");
    if (!detailPane->isHidden()) {
        // The flow takes the whole height; the search box stays reachable under the bar.
        detailPane->hide();
        detailPane->removeWidget(separator);
        detailPane->removeWidget(search);
        flowPane->addSpacing(5);
        flowPane->addWidget(separator, 0, Qt::Alignment());
        flowPane->addWidget(search, 0, Qt::Alignment());
        expandButton->setText(tr("-"));
    } else {
        detailPane->show();
        flowPane->removeItemAt(2);
        flowPane->removeWidget(separator);
        flowPane->removeWidget(search);
        detailPane->addWidget(separator, 0, Qt::Alignment());
        detailPane->addWidget(search, 0, Qt::Alignment());
        expandButton->setText(tr("+"));
    }
}

void NyContactFlow::onThemeApplied(NyTheme&)
{
    // The slides are the registry's contacts, in its order.
    flow->setPictureSource([](int index) {
        const NyContactUser* contact = registry()->contactAt(index);
        return contact ? contact->getPicture() : QString();
    });
    flow->setBackgroundColor(NyStyle::instance()->getBackgroundColor());
}

void NyContactFlow::onClientDisconnecting()
{
    NyLog::instance()->trace("NyContactFlow - onClientDisconnecting\n");
    refreshTimer.stop();
    // The page follows the registry no more; its slides stay as they are now.
    syncSlides();
    disconnect(registry(), nullptr, this, nullptr);
    if (info)
        dropInfo();
}

void NyContactFlow::showEvent(QShowEvent* event)
{
    NyFrameWidget::showEvent(event);
    syncSlides();
    if (titleStale)
        updateTitle();
    search->lineEdit->setFocus(Qt::OtherFocusReason);
    setContactInfo();
    scrollBar->setSliderPosition(flow->centerIndex());
}

void NyContactFlow::paintEvent(QPaintEvent* event)
{
    NyFrameWidget::paintEvent(event);
    if (!flow->isVisible())
        return;
    // The flow's area stays opaque under a translucent theme.
    const QList<int> sizes = splitter->sizes();
    QColor fill = NyStyle::instance()->getBackgroundColor();
    fill.setAlpha(255);
    QPainter painter(this);
    NyPainterController::instance()->paintRect(painter, QRect(1, 31, width() - 2, sizes.value(0, 0)), fill, false);
}

void NyContactFlow::wheelEvent(QWheelEvent* event)
{
    // The wheel moves nothing here, neither the flow nor what holds the page.
    event->accept();
}
