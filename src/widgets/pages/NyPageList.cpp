#include "widgets/pages/NyPageList.h"

#include "core/NyConnect.h"
#include "core/NyErrorManager.h"
#include "core/NyLog.h"
#include "widgets/pages/NyPageController.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace {

// The host contract: any object with these slots can show a page. The last
// one goes to the navigation receiver when the page has one.
struct HostLink {
    const char* signal;
    const char* slot;
};

const HostLink hostLinks[] = {
    { SIGNAL(addWidget(QWidget&,int,Qt::Alignment)), "onAddWidget(QWidget&,int,Qt::Alignment)" },
    { SIGNAL(insertWidget(uint,QWidget&,int,Qt::Alignment)), "onInsertWidget(uint,QWidget&,int,Qt::Alignment)" },
    { SIGNAL(removeWidget(QWidget&)), "onRemoveWidget(QWidget&)" },
    { SIGNAL(clear()), "onClear()" },
    { SIGNAL(pageDelete(NyPageList&)), "onPageDelete(NyPageList&)" },
    { SIGNAL(setPage(NyPageList&)), "onSetPage(NyPageList&)" },
};
const int setPageLink = 5;

}

// --- Link -----------------------------------------------------------------------

NyPageList::Link::Link(NyPageList* page)
    : address(page)
    , live(page)
{
}

NyPageList::Link& NyPageList::Link::operator=(NyPageList* page)
{
    address = page;
    live = page;
    return *this;
}

NyPageList* NyPageList::Link::page() const
{
    // The guarded pointer turns null when its page dies, even if another page
    // is later made at that address; the registry drops a page as soon as its
    // destructor starts.
    NyPageList* page = live.data();
    return NyPageController::instance()->contains(page) ? page : nullptr;
}

// --- Page -----------------------------------------------------------------------

NyPageList::NyPageList()
{
    NyPageController::instance()->addPage(this);
}

NyPageList::~NyPageList()
{
    NyPageController::instance()->removePage(this);
    disconnect();
}

NyPageList* NyPageList::backPage() const
{
    return backTarget.page();
}

NyPageList* NyPageList::forwardPage() const
{
    return forwardTarget.page();
}

bool NyPageList::canGoBack() const
{
    return backEnabled && !backBlocked && backPage();
}

bool NyPageList::canGoForward() const
{
    return forwardEnabled && !forwardBlocked && forwardPage();
}

void NyPageList::connectHost()
{
    linkHost(true);
}

void NyPageList::disconnectHost()
{
    linkHost(false);
}

void NyPageList::linkHost(bool connecting)
{
    for (int i = 0; i < int(std::size(hostLinks)); ++i) {
        QObject* receiver = host.data();
        if (i == setPageLink && navigationReceiver)
            receiver = navigationReceiver.data();
        linkTo(receiver, hostLinks[i].signal, hostLinks[i].slot, connecting);
    }
}

void NyPageList::linkToHost(const char* signal, const char* slotSignature, bool connecting)
{
    linkTo(host.data(), signal, slotSignature, connecting);
}

void NyPageList::linkTo(QObject* receiver, const char* signal, const char* slotSignature, bool connecting)
{
    if (!receiver)
        return;
    // The page's own signal must exist: a misspelt one is a fault of the page.
    const QByteArray signalSignature = QMetaObject::normalizedSignature(signal + 1);
    if (metaObject()->indexOfSignal(signalSignature.constData()) < 0) {
        NyErrorManager::instance()->programError("NyPageList - %s has no signal %s\n", metaObject()->className(),
                                                 signalSignature.constData());
        return;
    }
    // A host that lacks one of the slots simply goes without that signal;
    // a host whose slot of that name takes other arguments was given a
    // wrong signature.
    const QByteArray slot = QMetaObject::normalizedSignature(slotSignature);
    const QMetaObject* hostClass = receiver->metaObject();
    if (hostClass->indexOfSlot(slot.constData()) < 0) {
        const QByteArray name = slot.left(slot.indexOf('('));
        for (int i = 0; i < hostClass->methodCount(); ++i) {
            const QMetaMethod method = hostClass->method(i);
            if (method.methodType() == QMetaMethod::Slot && method.name() == name) {
                NyErrorManager::instance()->programError("NyPageList - %s has no slot %s but %s\n",
                                                         hostClass->className(), slot.constData(),
                                                         method.methodSignature().constData());
                break;
            }
        }
        return;
    }
    const QByteArray member = QByteArray::number(QSLOT_CODE) + slot;
    if (connecting)
        NyConnect::text(this, signal, receiver, member.constData());
    else
        QObject::disconnect(this, signal, receiver, member.constData());
}

void NyPageList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyLog::instance()->trace("Creating base page\n");
    shown = true;
    host = newHost;
    if (previous) {
        if (!backBlocked && backTarget.isNull() && previous != this) {
            NyLog::instance()->trace("NyPageList - setting back page\n");
            backTarget = previous;
        }
        // Entered from the back page other than by its forward step: a new
        // forward branch starts here.
        if (previous == backPage() && !previous->goingForward)
            forwardTarget = nullptr;
    }
    goingBack = false;
    goingForward = false;
    connectHost();
}

void NyPageList::DeletePage(NyPageList* next)
{
    NyLog::instance()->trace("--- Deleting base page ---\n");
    if (shown) {
        // While the connections still stand, so the host empties its body
        // before the page releases its widgets.
        Q_EMIT clear();
        NyLog::instance()->trace("--- Deleting base page clear over ---\n");
        if (next && !forwardBlocked && !goingBack && next->acceptsForward && next != this)
            forwardTarget = next;
        disconnectHost();
        shown = false;
    }
    NyLog::instance()->trace("--- Deleting page base over ---\n");
}

void NyPageList::GoBack(int further)
{
    if (canGoBack())
        stepBack(further);
}

void NyPageList::GoForward(int further)
{
    if (canGoForward())
        stepForward(further);
}

void NyPageList::stepBack(int further)
{
    if (backBlocked)
        return;
    NyPageList* target = backPage();
    if (!target)
        return;
    for (int i = 0; i < further; ++i) {
        NyPageList* candidate = target->backPage();
        if (!candidate)
            break;
        target = candidate;
    }
    goingBack = true;
    Q_EMIT setPage(*target);
}

void NyPageList::stepForward(int further)
{
    if (forwardBlocked)
        return;
    NyPageList* target = forwardPage();
    if (!target)
        return;
    for (int i = 0; i < further; ++i) {
        NyPageList* candidate = target->forwardPage();
        if (!candidate)
            break;
        target = candidate;
    }
    goingForward = true;
    Q_EMIT setPage(*target);
}

void NyPageList::setTitle(const QString& text)
{
    title = text;
}
