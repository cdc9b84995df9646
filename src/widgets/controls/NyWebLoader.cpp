#include "widgets/controls/NyWebLoader.h"

#include "core/NyConfigFile.h"
#include "core/NyLog.h"
#include "widgets/boxes/NyFrameWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyWebInterface.h"
#include "widgets/text/NyLanguageWatcher.h"
#include "widgets/text/NyTextWidget.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QPointer>
#include <QSettings>

#include <unistd.h>

// Exported by Qt GUI (declared in its private headers, which Debian does not
// ship): the GL context every other context of the application shares with.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

QString customPluginPath;
QPointer<QObject> loadedPlugin;
bool loadTried = false;
QOpenGLContext* shareContext = nullptr;
std::function<bool()> runsAsRootSeam;

void deleteShareContext()
{
    if (QOpenGLContext::globalShareContext() == shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete shareContext;
    shareContext = nullptr;
}

// The web engine composes its pages through a GL context shared across the
// application, which Qt::AA_ShareOpenGLContexts would make when the
// application object is built: that loads the GL driver at every start
// (60 ms here). It is made here instead, just before the engine is loaded.
void makeShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    shareContext = new QOpenGLContext;
    if (!shareContext->create())
        NyLog::instance()->trace("NyWebLoader - makeShareContext: no GL context\n");
    qt_gl_set_global_share_context(shareContext);
    qAddPostRoutine(deleteShareContext);
}

// The sandbox is off only when whoever started the program said so, in
// one of the ways the engine itself reads.
bool sandboxSwitchedOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QStringList flags
        = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return flags.contains(QLatin1String("--no-sandbox"))
        || QCoreApplication::arguments().contains(QLatin1String("--no-sandbox"));
}

// The engine's helper program, without which it ends the process on start.
bool engineHelperFound()
{
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    const QFileInfo info(helper);
    return info.isFile() && info.isExecutable();
}

}

QWidget* NyWebLoader::createWebPage(QWidget* parent)
{
    NyLog::instance()->trace("NyWebLoader - createWebPage\n");
    QString why = engineRefusal();
    const bool refused = !why.isEmpty();
    if (!refused) {
        if (NyWebInterface* web = plugin())
            if (QWidget* page = web->createWebWidget(parent, startAddress()))
                return page;
        why = missingText();
    }
    const QByteArray shownWhy = why.toLocal8Bit();
    NyLog::instance()->trace("NyWebLoader - createWebPage: placeholder: %s\n", shownWhy.constData());

    auto* frame = new NyFrameWidget(parent);
    auto* column = new NySettableColumnWidget;
    // Half its own size: the page fits the conversation window as it opens.
    auto* picture = new NyPictureWidget(placeholderFile(), QSize(240, 160));
    picture->setObjectName(QStringLiteral("webPlaceholder"));
    // The line never widens the window that shows the page.
    auto* text = new NyTextWidget(why, nullptr, QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed),
                                  Qt::AlignCenter);
    text->setObjectName(QStringLiteral("webMissingText"));
    // Said again in the language the user switches to.
    new NyLanguageWatcher(text, [text, refused] {
        const QString again = refused ? engineRefusal() : QString();
        text->setText(again.isEmpty() ? missingText() : again);
    });
    column->addWidget(picture, 0, Qt::AlignCenter);
    column->addWidget(text, 0);
    frame->setWidget(column, 0, Qt::AlignVCenter);
    return frame;
}

NyWebInterface* NyWebLoader::plugin()
{
    if (loadedPlugin)
        return qobject_cast<NyWebInterface*>(loadedPlugin);
    if (loadTried)
        return nullptr;
    loadTried = true;

    const QString path = pluginPath();
    const QByteArray shownPath = path.toLocal8Bit();
    QPluginLoader loader(path);
    // A cheap look at the file's metadata first: nothing is mapped, and no GL
    // context is made, for a file that is missing or is no plug-in of ours.
    if (loader.metaData().value(QLatin1String("IID")).toString() != QLatin1String(NyWebInterface_iid)) {
        NyLog::instance()->trace("NyWebLoader - plugin: no web plug-in at %s\n", shownPath.constData());
        return nullptr;
    }
    makeShareContext();
    QObject* instance = loader.instance();
    if (!qobject_cast<NyWebInterface*>(instance)) {
        const QByteArray error = loader.errorString().toLocal8Bit();
        NyLog::instance()->trace("NyWebLoader - plugin: %s does not load: %s\n", shownPath.constData(),
                                 error.constData());
        return nullptr;
    }
    loadedPlugin = instance;
    return qobject_cast<NyWebInterface*>(instance);
}

QString NyWebLoader::pluginPath()
{
    if (!customPluginPath.isEmpty())
        return customPluginPath;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/libnyweb.so");
}

void NyWebLoader::setPluginPath(const QString& path)
{
    customPluginPath = path;
    if (!loadedPlugin)
        loadTried = false;
}

QUrl NyWebLoader::startAddress()
{
    const QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
    const QString address = settings.value(QStringLiteral("web/startAddress")).toString();
    // A profile's "Web" module is never blank: without a setting it shows
    // the local placeholder, which needs no network.
    if (address.isEmpty())
        return QUrl::fromLocalFile(QFileInfo(placeholderFile()).absoluteFilePath());
    return QUrl(address, QUrl::StrictMode);
}

QString NyWebLoader::placeholderFile()
{
    return QStringLiteral("nyData/nyPictures/webPlaceholder.png");
}

QString NyWebLoader::missingText()
{
    return tr("The web page cannot be shown: its plug-in is missing.");
}

QString NyWebLoader::engineRefusal()
{
    const bool asRoot = runsAsRootSeam ? runsAsRootSeam() : geteuid() == 0;
    if (asRoot && !sandboxSwitchedOff())
        return tr("The web page cannot be shown: the web engine does not run as root.");
    if (!engineHelperFound())
        return tr("The web page cannot be shown: the web engine is not installed.");
    return QString();
}

void NyWebLoader::setRunsAsRootSeam(std::function<bool()> seam)
{
    runsAsRootSeam = std::move(seam);
}
