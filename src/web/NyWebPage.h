#pragma once

#include <QWebEnginePage>

// The page inside the web view: it goes only to https addresses and local
// files, and local files reach neither other files nor the network.
class NyWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit NyWebPage(QObject* parent = nullptr);

    // True for an https address with a host, and for a local file.
    static bool isLoadable(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
