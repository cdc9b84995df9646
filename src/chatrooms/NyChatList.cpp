/*
 * Shows one room's messages in a page host and plays a name banner on the host's front buffer.
 * CreatePage links the host's front-widget signals, adds a new message view, hooks the buffer's
 * paint signal and registers a timer tick with the global controller. onUpdateOpacity raises the
 * opacity until it reaches 1, then stops the ticks and starts the single-shot hold timer. Its
 * timeout, onSwitchOpacity, registers the ticks again to fade the banner down to 0, at which point
 * the buffer is hidden. DeletePage undoes every link, and the info panel comes and goes through
 * setFrontWidget and removeFrontWidget.
 */
#include "chatrooms/NyChatList.h"

#include "chatrooms/NyChatInfo_widget.h"
#include "chatrooms/NyChatView_widget.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyMasterUser.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/hosts/NyListWidget.h"

#include <QFont>
#include <QPainter>

namespace {

// CreatePage and onSwitchOpacity pass this same slot string to registerTimer, and unregisterTimer
// stops the ticks by this object.
const char* const tickSlot = "1onUpdateOpacity(int)";

}

NyChatList::NyChatList(NyChat* room)
    : chat(room)
{
    NyLog::instance()->trace("NyChatList - NyChatList\n");
    // One shot of holdTime, 2000, keeps the banner at full opacity. Its timeout turns the fade
    // around.
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(holdTime);
    connect(&holdTimer, &QTimer::timeout, this, &NyChatList::onSwitchOpacity);
}

NyChatList::~NyChatList()
{
    NyLog::instance()->trace("NyChatList - ~NyChatList\n");
    // A page destroyed while still shown announces pageDelete, then tears itself down as if it
    // were removed with no next page.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    // A page that was never shown may still hold a panel made for it.
    releaseInfo();
    // The global controller may already be gone when this page is destroyed, so the timer is
    // unregistered only while it exists.
    if (NyGlobalController::exists())
        NyGlobalController::instance()->unregisterTimer(this);
}

NyFrontBuffer* NyChatList::frontBuffer() const
{
    // Only a NyListWidget host has a front buffer. Any other host yields null, and the banner is
    // skipped.
    auto* list = qobject_cast<NyListWidget*>(host.data());
    return list ? list->frontBuffer : nullptr;
}

void NyChatList::linkFrontWidget(bool connecting)
{
    // The string-based links go through linkToHost. true connects them and false disconnects them,
    // and CreatePage and DeletePage call this as a pair.
    linkToHost(SIGNAL(setFrontWidget(QWidget&,int,Qt::Alignment)), "onSetFrontWidget(QWidget&,int,Qt::Alignment)",
               connecting);
    linkToHost(SIGNAL(removeFrontWidget()), "onRemoveFrontWidget()", connecting);
}

void NyChatList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatList - CreatePage\n");
    linkFrontWidget(true);

    // Each showing gets a new, parentless view, which is handed to the host through addWidget.
    view = new NyChatView_widget(chat, nullptr);
    Q_EMIT addWidget(*view, 0, Qt::Alignment());

    // The buffer is remembered so DeletePage can disconnect and hide the same one even if the host
    // changes.
    if (NyFrontBuffer* buffer = frontBuffer()) {
        connect(buffer, &NyFrontBuffer::paintMe, this, &NyChatList::onPaintMe);
        buffer->show();
        buffer->raise();
        paintedBuffer = buffer;
    }
    // Every showing restarts the banner from transparent and fading in. Stopping the hold timer
    // keeps an earlier showing's timeout from turning this fade around early.
    fadeIn = true;
    opacity = 0;
    holdTimer.stop();
    NyGlobalController::instance()->registerTimer(this, QString::fromLatin1(tickSlot));
}

void NyChatList::DeletePage(NyPageList* next)
{
    NyPageList::DeletePage(next);
    NyLog::instance()->trace("NyChatList - DeletePage\n");
    if (chat) {
        // This removes every connection from the room, and from its master user, into this page.
        chat->disconnect(this);
        if (NyMasterUser* identity = chat->getMasterUser())
            identity->disconnect(this);
    }
    releaseInfo();
    linkFrontWidget(false);
    if (view)
        view->deleteLater();
    view = nullptr;
    holdTimer.stop();
    if (paintedBuffer) {
        paintedBuffer->disconnect(this);
        // A banner cut short must not leave its layer over the next page.
        paintedBuffer->hide();
    }
    paintedBuffer = nullptr;
    NyGlobalController::instance()->unregisterTimer(this);
}

void NyChatList::showInfo()
{
    // Nothing happens unless the page is shown and has no open panel. The panel is created
    // parentless and passed to the host as its front widget.
    if (!shown || info)
        return;
    NyLog::instance()->trace("NyChatList - showInfo\n");
    info = new NyChatInfo_widget(chat, nullptr);
    Q_EMIT setFrontWidget(*info, 0, Qt::Alignment());
    connect(info, &NyChatInfo_widget::closeInfo, this, &NyChatList::onCloseInfo);
}

void NyChatList::closeInfo()
{
    if (!shown || !info)
        return;
    releaseInfo();
}

void NyChatList::releaseInfo()
{
    // The panel's signals are cut before it is removed and deleted, so its closeInfo cannot reach
    // this page during teardown.
    if (!info)
        return;
    NyLog::instance()->trace("NyChatList - releaseInfo\n");
    info->disconnect(this);
    Q_EMIT removeFrontWidget();
    info->deleteLater();
    info = nullptr;
}

void NyChatList::onCloseInfo()
{
    closeInfo();
}

QRect NyChatList::bandRect(const QRect& rect)
{
    // For a rect with top 0 and bottom 99, h is 100 and m is 50, giving a band from 25 to 74, 50
    // rows. With bottom 100, h is 101 and m is still 50, so the band is the same.
    const int h = rect.bottom() - rect.top() + 1;
    const int m = rect.top() + h / 2;
    return QRect(QPoint(rect.left(), m - 25), QPoint(rect.right(), m + 24));
}

void NyChatList::onPaintMe(QPainter& painter, QRect rect)
{
    NyPainterController* paint = NyPainterController::instance();
    const float o = opacity;
    // The dimming is scaled by opacity: at 0.5 its two colours have alphas 100 and 25.
    paint->paintGradientRect(painter, QRectF(rect), QColor(0, 0, 0, int(o * 200)), QColor(0, 0, 0, int(o * 50)), false,
                             false);
    const QRect band = bandRect(rect);
    paint->paintRect(painter, band, QColor(0, 0, 0, int(o * 200)), false);
    QColor white = NyStyle::instance()->lightColor;
    // The text's alpha is also scaled by opacity, reaching 255 at full opacity.
    white.setAlpha(int(o * 255));
    const QFont font(QStringLiteral("Arial"), 20, QFont::Normal);
    // The room's name as text: whatever the server called it, it is never markup.
    paint->paintText(painter, QRectF(band), chat ? chat->getShortName() : QString(),
                     Qt::TextSingleLine | Qt::AlignCenter, white, &font, true);
}

void NyChatList::onUpdateOpacity(int elapsed)
{
    auto* hostWidget = qobject_cast<QWidget*>(host.data());
    // The banner waits while nobody can see it.
    if (!hostWidget || !hostWidget->isVisible())
        return;
    // Each unit of elapsed adds 0.001 to the opacity, so a full fade takes a total elapsed of
    // 1000.
    const float x = float(elapsed) * 0.001f;
    if (x <= 0)
        return;
    if (fadeIn) {
        const float next = opacity + x;
        // For example, 0.95 plus a tick of 100 gives 1.05. That is clamped to 1, the ticks stop
        // and the hold begins.
        if (next >= 1.0f) {
            opacity = 1.0f;
            NyGlobalController::instance()->unregisterTimer(this);
            holdTimer.start();
        } else {
            opacity = next;
        }
    } else {
        const float next = opacity - x;
        // At 0 the buffer is hidden and the ticks stop. The function returns before the repaint
        // below, which a hidden buffer does not need.
        if (next <= 0.0f) {
            opacity = 0.0f;
            if (paintedBuffer)
                paintedBuffer->hide();
            NyGlobalController::instance()->unregisterTimer(this);
            return;
        }
        opacity = next;
    }
    if (paintedBuffer)
        paintedBuffer->update();
}

void NyChatList::onSwitchOpacity()
{
    NyLog::instance()->trace("NyChatList - onSwitchOpacity\n");
    // The fade is turned around, and the same tick slot resumes.
    fadeIn = false;
    NyGlobalController::instance()->registerTimer(this, QString::fromLatin1(tickSlot));
}
