/*
 * Checks an address against the allowed schemes. It then passes the address either to a
 * replacement opener set by setOpener or to QDesktopServices. The replacement lives in a
 * function-local static, made on first use.
 */
#include "core/NyUrlOpener.h"

#include "core/NyLog.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

NyUrlOpener::Opener& replacement()
{
    static NyUrlOpener::Opener opener;
    return opener;
}

}

bool NyUrlOpener::isOpenable(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address needs a non-empty path, its recipient; http and https need a host.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return false;
}

bool NyUrlOpener::open(const QUrl& url)
{
    if (!isOpenable(url)) {
        NyLog::instance()->trace("NyUrlOpener - refused: %s\n", qPrintable(url.toDisplayString()));
        return false;
    }
    NyLog::instance()->trace("NyUrlOpener - open\n");
    // An empty std::function tests false, so the desktop opener is used then.
    if (const Opener& opener = replacement())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void NyUrlOpener::setOpener(Opener opener)
{
    replacement() = std::move(opener);
}
