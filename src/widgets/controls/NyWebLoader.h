#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <functional>

class NyWebInterface;
class QWidget;

// Finds the web plug-in beside the executable and loads it on first use.
// When the plug-in is missing or does not load, or the web engine cannot
// start here, the web page is the local placeholder picture with one line
// saying why, and the rest of the program goes on as before.
class NyWebLoader
{
    Q_DECLARE_TR_FUNCTIONS(NyWebLoader)
public:
    // The web page of the "Web" module, or the text standing in for it.
    static QWidget* createWebPage(QWidget* parent);
    // The loaded plug-in, or nullptr when it cannot be loaded.
    static NyWebInterface* plugin();

    // plugins/libnyweb.so in the executable's folder unless set otherwise.
    static QString pluginPath();
    static void setPluginPath(const QString& path);

    // The start address setting: "web/startAddress" in nyData/nyConfig.ini;
    // when it is not set, the program's own placeholder picture.
    static QUrl startAddress();
    // The placeholder picture, drawn by the picture generator.
    static QString placeholderFile();

    // The text shown in place of the web page when the plug-in is missing.
    static QString missingText();
    // Why the web engine cannot start here, in one line; empty when it can.
    // As root it refuses to run with its sandbox on, and ends the whole
    // process when asked to start: the program never switches the sandbox
    // off itself, it shows the placeholder instead.
    static QString engineRefusal();
    // Whether this process runs as root: a seam for the tests.
    static void setRunsAsRootSeam(std::function<bool()> seam);
};
