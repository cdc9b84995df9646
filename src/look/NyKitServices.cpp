/*
 * Holds the hooks the program installs and forwards each kit call to its hook, with a fallback
 * when the hook is empty. tick prefers the program's tick and remembers the last one it handed
 * out, so unregisterTimer can detach from it. Otherwise it makes the kit's own 10 ms tick once.
 * clear empties the hooks and forgets the program's tick, but leaves the kit's own tick running.
 */
#include "look/NyKitServices.h"

#include "look/NyTimer.h"

#include <QPointer>

namespace {

// The ticks receivers may hang on: the program's last handed out, and the
// kit's own once it was needed.
QPointer<NyTimer>& programTick()
{
    // A QPointer turns null once the program deletes its tick, so unregistering never reaches a
    // deleted timer.
    static QPointer<NyTimer> tick;
    return tick;
}

NyTimer*& ownTick()
{
    // A plain pointer that is never deleted.
    static NyTimer* tick = nullptr;
    return tick;
}

}

NyKitServices::Hooks& NyKitServices::hooks()
{
    static Hooks installed;
    return installed;
}

void NyKitServices::install(const Hooks& services)
{
    hooks() = services;
}

void NyKitServices::clear()
{
    hooks() = Hooks();
    programTick() = nullptr;
}

NyTimer* NyKitServices::tick()
{
    // The hook is asked on each call, so a tick it replaces is followed; a null answer falls back
    // to the kit's own tick.
    if (hooks().tick)
        if (NyTimer* tick = hooks().tick()) {
            programTick() = tick;
            return tick;
        }
    if (!ownTick()) {
        // Lives as long as the process: receivers may outlive any owner.
        ownTick() = new NyTimer;
        ownTick()->start(10);
    }
    return ownTick();
}

void NyKitServices::registerTimer(QObject* receiver, const QString& slot)
{
    // Attaching makes the kit's own tick when the program offers none.
    tick()->attach(receiver, slot);
}

void NyKitServices::unregisterTimer(QObject* receiver)
{
    // Never makes a tick: a receiver going away has nothing to undo then.
    if (NyTimer* tick = programTick().data())
        tick->detach(receiver);
    // A receiver is detached from both ticks, as it may have registered with either one.
    if (ownTick())
        ownTick()->detach(receiver);
}

float NyKitServices::tickFactor()
{
    // The factor of whichever tick is in use; asking may start the kit's own.
    return tick()->tickFactor;
}

void NyKitServices::veilWindows(bool veiled)
{
    if (hooks().veilWindows)
        hooks().veilWindows(veiled);
}

void NyKitServices::repaintWindows()
{
    if (hooks().repaintWindows)
        hooks().repaintWindows();
}

NyTextBrowser_widget* NyKitServices::lendTextBrowser(QObject* asker)
{
    return hooks().lendTextBrowser ? hooks().lendTextBrowser(asker) : nullptr;
}

void NyKitServices::returnTextBrowser(QObject* holder)
{
    if (hooks().returnTextBrowser)
        hooks().returnTextBrowser(holder);
}

QColor NyKitServices::identityColour(const QColor& fallback)
{
    if (hooks().identityColour) {
        const QColor colour = hooks().identityColour();
        if (colour.isValid())
            return colour;
    }
    return fallback;
}

QString NyKitServices::identityWallpaper()
{
    return hooks().identityWallpaper ? hooks().identityWallpaper() : QString();
}

void NyKitServices::setIdentityWallpaper(const QString& path)
{
    if (hooks().setIdentityWallpaper)
        hooks().setIdentityWallpaper(path);
}

bool NyKitServices::openXmppLink(const QString& uri)
{
    if (!hooks().openXmppLink)
        return false;
    // True means a hook took the link, not that anything was opened.
    hooks().openXmppLink(uri);
    return true;
}

NyKitServices::Sender NyKitServices::sender(NyUser* user)
{
    // A null user gets nobody without the hook being asked.
    if (!user || !hooks().sender)
        return Sender();
    return hooks().sender(user);
}

void NyKitServices::followPicture(NyUser* user, NyMessageWidget* line)
{
    if (user && line && hooks().followPicture)
        hooks().followPicture(user, line);
}
