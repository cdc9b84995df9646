/*
 * Shows one conversation's page inside a page host, which is the page's parent and receives its
 * widget signals. CreatePage builds the message view, links the signals to the host, loads the
 * partner's picture and starts the splash fade. The global controller calls onUpdateOpacity on
 * each tick to drive the fade; the hold timer, or a message update from typing, starts the
 * fade-out. When the fade-out ends, the separator and frame are added on the right. DeletePage
 * undoes all of this in reverse, removing each widget from the host before cutting the signals
 * that would reach it.
 */
#include "conversations/NyConversationList.h"

#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/page/NyConvInfo_widget.h"
#include "conversations/page/NyConversationFrame_widget.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"

#include <QFont>
#include <QPainter>

namespace {

// Normalized signatures of slots on the host, handed to linkToHost by name; they must match the
// host's slot declarations exactly, or nothing gets linked.
const char* const setFrontSlot = "onSetFrontWidget(QWidget&,int,Qt::Alignment)";
const char* const removeFrontSlot = "onRemoveFrontWidget()";
const char* const setRightSlot = "onSetRight_widget(QWidget&,int,Qt::Alignment)";
const char* const removeRightSlot = "onRemoveRight_widget(QWidget&)";

// Black at a share of the splash's strength; shares are truncated.
QColor black(float share)
{
    // A splash at opacity 0.5 gives black(25) for the veil's top and black(100) for its bottom,
    // and int() drops any fraction.
    return QColor(0, 0, 0, int(share));
}

}

NyConversationList::NyConversationList(NyConversation* owner)
    : conversation(owner)
{
    // The conversation is still being built: nothing is read from it here.
    hold.setSingleShot(true);
    // Once the splash is fully in, this single wait of holdTime ms ends in onSwitchOpacity, which
    // starts the fade-out.
    hold.setInterval(holdTime);
    connect(&hold, &QTimer::timeout, this, &NyConversationList::onSwitchOpacity);
}

NyConversationList::~NyConversationList()
{
    // A page torn down while still shown tells its listeners first, then takes its widgets out of
    // the host the same way an ordinary switch away does.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

NyConvInfo_widget* NyConversationList::getInfo() const
{
    return info.data();
}

NyConversationView_widget* NyConversationList::getMessageView() const
{
    return view.data();
}

NySeparatorWidget* NyConversationList::getSeparator() const
{
    return separator.data();
}

NyConversationFrame_widget* NyConversationList::getFrame() const
{
    return frame.data();
}

void NyConversationList::linkFrontSignals(bool connecting)
{
    // The same pairs are connected in CreatePage and disconnected in DeletePage, so the flag keeps
    // the two lists in step.
    linkToHost(SIGNAL(setFrontWidget(QWidget&,int,Qt::Alignment)), setFrontSlot, connecting);
    linkToHost(SIGNAL(removeFrontWidget()), removeFrontSlot, connecting);
}

void NyConversationList::linkSideSignals(bool connecting)
{
    linkToHost(SIGNAL(setRightWidget(QWidget&,int,Qt::Alignment)), setRightSlot, connecting);
    linkToHost(SIGNAL(removeRightWidget(QWidget&)), removeRightSlot, connecting);
}

void NyConversationList::CreatePage(QObject* newHost, NyPageList* previous)
{
    // The base class sets up the host first; the signals linked below go to that host.
    NyFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyConversationList - CreatePage\n");
    if (footer)
        footer->hide();
    linkFrontSignals(true);
    linkSideSignals(true);

    view = new NyConversationView_widget(conversation, nullptr);
    Q_EMIT addWidget(*view, 0, Qt::Alignment());

    if (auto* list = qobject_cast<NyListWidget*>(newHost)) {
        // The front buffer belongs to the list widget and is only borrowed here; DeletePage hides
        // it and lets it go but never deletes it.
        frontBuffer = list->frontBuffer;
        connect(frontBuffer, &NyFrontBuffer::paintMe, this, &NyConversationList::onPaintMe);
        // The splash is only to be seen: the messages under it still take the mouse.
        frontBuffer->setAttribute(Qt::WA_TransparentForMouseEvents);
        frontBuffer->raise();
        frontBuffer->show();
    }
    fadingIn = true;
    // Every showing replays the splash from fully transparent, even for a conversation that was
    // already seen.
    opacity = 0;

    // The picture is read here, once per showing, never while painting.
    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    splash = QPixmap();
    // A picture from the network is decoded only when its header is sound.
    const QString path = contact ? contact->getPicture() : QString();
    if (!path.isEmpty() && NyPictureCheck::check(path) == NyPictureCheck::Fine)
        splash.load(path);
    splashScaled = QPixmap();
    // The leading "1" is the code Qt's SLOT macro puts before a slot signature, so the controller
    // names this slot the same way a SLOT() string would.
    NyGlobalController::instance()->registerTimer(this, QStringLiteral("1onUpdateOpacity(int)"));

    // Cleared so the fade-out's end builds a new separator and frame for this showing.
    separator = nullptr;
    frame = nullptr;
    if (conversation)
        connect(conversation, &NyConversation::convMsgUpdated, this, &NyConversationList::onConvMsgUpdated);
}

void NyConversationList::DeletePage(NyPageList* next)
{
    // Read before the base call so the teardown below depends on whether the page was shown when
    // the call came, not on what the base class does to shown.
    const bool wasShown = shown;
    NyFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyConversationList - DeletePage\n");
    if (conversation) {
        disconnect(conversation, nullptr, this, nullptr);
        if (NyMasterUser* identity = conversation->getIdentity())
            disconnect(identity, nullptr, this, nullptr);
    }
    if (NyConvInfo_widget* panel = info.data()) {
        disconnect(panel, nullptr, this, nullptr);
        // Emitted while the front signals are still linked; once linkFrontSignals(false) runs, the
        // host would no longer hear it.
        Q_EMIT removeFrontWidget();
        panel->hide();
        panel->deleteLater();
        info = nullptr;
    }
    linkFrontSignals(false);
    if (separator) {
        Q_EMIT removeRightWidget(*separator);
        separator->hide();
        separator->deleteLater();
        separator = nullptr;
        // The frame is created only together with the separator, so it is removed only when a
        // separator exists.
        if (frame) {
            Q_EMIT removeRightWidget(*frame);
            frame->hide();
            frame->deleteLater();
            frame = nullptr;
        }
    }
    linkSideSignals(false);

    if (view) {
        view->hide();
        view->deleteLater();
        view = nullptr;
    }
    hold.stop();
    // This check lets the destructor still tear the page down when the global controller is
    // already gone.
    if (NyGlobalController::exists())
        NyGlobalController::instance()->unregisterTimer(this);
    if (frontBuffer) {
        disconnect(frontBuffer, nullptr, this, nullptr);
        frontBuffer->hide();
        frontBuffer = nullptr;
    }
    splash = QPixmap();
    splashScaled = QPixmap();
    fadingIn = false;
}

void NyConversationList::showInfo()
{
    if (!shown || info || !conversation)
        return;
    NyLog::instance()->trace("NyConversationList - showInfo\n");
    info = new NyConvInfo_widget(conversation, nullptr);
    connect(info, &NyConvInfo_widget::closeInfo, this, &NyConversationList::onCloseInfo);
    Q_EMIT setFrontWidget(*info, 0, Qt::Alignment());
}

void NyConversationList::closeInfo()
{
    if (!shown || !info)
        return;
    NyLog::instance()->trace("NyConversationList - closeInfo\n");
    NyConvInfo_widget* panel = info.data();
    // Disconnected before deletion so a late closeInfo from the dying panel cannot come back into
    // this method.
    disconnect(panel, &NyConvInfo_widget::closeInfo, this, &NyConversationList::onCloseInfo);
    Q_EMIT removeFrontWidget();
    panel->hide();
    panel->deleteLater();
    info = nullptr;
}

void NyConversationList::onCloseInfo()
{
    closeInfo();
}

void NyConversationList::onConvMsgUpdated(QString)
{
    // Any message update, such as the user typing, cuts the splash short.
    onSwitchOpacity();
}

void NyConversationList::onSwitchOpacity()
{
    // Only a splash that is coming in or holding fades out; later typing
    // and a hold that runs out after typing change nothing.
    if (!fadingIn)
        return;
    fadingIn = false;
    // Stopping the hold keeps a fade-out started by typing from being triggered again by the hold
    // later.
    hold.stop();
    // During the hold the opacity timer is unregistered, so it is registered again here to drive
    // the fade-out from the current opacity.
    NyGlobalController::instance()->registerTimer(this, QStringLiteral("1onUpdateOpacity(int)"));
}

void NyConversationList::onUpdateOpacity(int elapsedMs)
{
    auto* hostWidget = qobject_cast<QWidget*>(host.data());
    // While the host is hidden, the opacity freezes, and the fade picks up where it stopped once
    // the host is visible again.
    if (!hostWidget || !hostWidget->isVisible() || elapsedMs <= 0)
        return;
    // One unit of opacity per second: with 40 ms ticks, the fade-in takes 25 ticks to go from 0 to
    // 1.
    const float step = float(elapsedMs) * 0.001f;
    if (fadingIn) {
        opacity += step;
        if (opacity >= 1.0f) {
            opacity = 1.0f;
            NyGlobalController::instance()->unregisterTimer(this);
            hold.start();
        }
        repaintSplash();
        return;
    }
    // From 0.03 with a 40 ms tick, the opacity drops to -0.01, so it is clamped to 0 below and the
    // splash ends.
    opacity -= step;
    if (opacity > 0.0f) {
        repaintSplash();
        return;
    }
    opacity = 0.0f;
    NyGlobalController::instance()->unregisterTimer(this);
    if (frontBuffer)
        frontBuffer->hide();
    // A page closed during the fade, or one that already has its column, gets no new separator and
    // frame.
    if (!shown || separator)
        return;
    separator = new NySeparatorWidget(nullptr, false);
    frame = new NyConversationFrame_widget(conversation, nullptr);
    Q_EMIT setRightWidget(*separator, 0, Qt::Alignment());
    Q_EMIT setRightWidget(*frame, 0, Qt::Alignment());
}

void NyConversationList::repaintSplash()
{
    if (frontBuffer)
        frontBuffer->update();
}

QRect NyConversationList::splashPictureRect(const QRect& area, const QSize& natural)
{
    const int w = natural.width();
    const int h = natural.height();
    // Up to one and a half times the natural size, but leaving 10 pixels of width and 100 of
    // height free: a 100×80 picture in a 400×300 area gets a 150×120 box and fills it.
    const QSize box(qMin(int(w * 1.5), area.width() - 10), qMin(int(h * 1.5), area.height() - 100));
    QSize fitted(0, 0);
    // An empty picture or a box too small leaves a 0×0 rectangle, which onPaintMe then skips.
    if (w > 0 && h > 0 && box.width() > 0 && box.height() > 0)
        fitted = natural.scaled(box, Qt::KeepAspectRatio);
    const int left = area.x() + area.width() / 2 - fitted.width() / 2;
    // Adding 70 (a 20-pixel gap plus the 50-pixel band) centres the picture and band together:
    // with 120 pixels in a 300-high area, top is 150 - 95 = 55 and the band ends at 245.
    const int top = area.y() + area.height() / 2 - (fitted.height() + 70) / 2;
    return QRect(left, top, fitted.width(), fitted.height());
}

QRect NyConversationList::splashBandRect(const QRect& area, const QRect& picture)
{
    return QRect(area.x(), picture.top() + picture.height() + 20, area.width(), 50);
}

void NyConversationList::onPaintMe(QPainter& painter, QRect rect)
{
    const float o = opacity;
    if (o <= 0.0f)
        return;
    NyPainterController* painterController = NyPainterController::instance();
    painterController->paintGradientRect(painter, rect, black(o * 50), black(o * 200), false, false);

    const QRect picture = splashPictureRect(rect, splash.size());
    if (!splash.isNull() && !picture.isEmpty()) {
        // The smooth scaling runs only when the painted size changes, not on every frame of the
        // fade.
        if (splashScaled.size() != picture.size())
            splashScaled = splash.scaled(picture.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painterController->paintPixmapCentered(painter, splashScaled, picture, o);
    }
    const QRect band = splashBandRect(rect, picture);
    painterController->paintRect(painter, band, black(o * 200), false);

    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    QFont font(QStringLiteral("Arial"), 20);
    QColor white = NyStyle::instance()->lightColor;
    // Veil, band and nick all follow one opacity, so they fade in and out together.
    white.setAlpha(int(o * 255));
    // Drawn as plain text: whatever the nick holds is shown, never interpreted.
    painterController->paintText(painter, band, contact ? contact->getNick() : QString(),
                                 Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, white,
                                 &font, true);
}
