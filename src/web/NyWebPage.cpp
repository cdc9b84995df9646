/*
 * Limits what the embedded web page may do. The constructor turns off file and network reach from
 * local content, insecure content, windows opened by script, clipboard access and plugins. Every
 * navigation must then pass isLoadable and the local-file rule before the engine handles it.
 */
#include "web/NyWebPage.h"

#include "core/NyLog.h"

#include <QWebEngineSettings>

NyWebPage::NyWebPage(QObject* parent)
    : QWebEnginePage(parent)
{
    QWebEngineSettings* web = settings();
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    web->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    web->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    web->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    web->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

bool NyWebPage::isLoadable(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (url.isLocalFile())
        return true;
    // Example: an http address fails, and so does https without a host; any valid file URL passes.
    return url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool NyWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A page from the network never opens a local file, whatever the link says.
    const bool fromNetwork = !QWebEnginePage::url().isEmpty() && !QWebEnginePage::url().isLocalFile();
    // Back and forward may still return to a local file. Refused addresses are logged without
    // their user info or query.
    if (!isLoadable(url) || (url.isLocalFile() && fromNetwork && type != NavigationTypeBackForward)) {
        const QByteArray shown = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toLocal8Bit();
        NyLog::instance()->trace("NyWebPage - acceptNavigationRequest refuses %s\n", shown.constData());
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
