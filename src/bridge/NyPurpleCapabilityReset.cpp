#include "bridge/NyPurpleCapabilityReset.h"

#include "bridge/NyPurpleCapabilityBudget.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"

#include <QFile>

#include <util.h>

namespace {

// The plug-in's file, in the library's user folder.
const char* const cacheFile = "xmpp-caps.xml";

void trace(const char* what)
{
    NyLog::instance()->trace("NyPurpleCapabilityReset - %s\n", what);
}

}

NyPurpleCapabilityReset::NyPurpleCapabilityReset(NyPurpleCapabilityBudget& budget)
    : budget(budget)
{
}

NyPurpleCapabilityReset::~NyPurpleCapabilityReset()
{
    cancel();
}

void NyPurpleCapabilityReset::connectionEnded(PurpleConnection* gc)
{
    if (source || !NyPurpleXmppPlugin::runs(gc) || budget.isEmpty())
        return;
    // libpurple frees the connection once its "signed-off" handlers return;
    // its stream went before them.
    source = NyPurpleEventLoop::timeoutAdd(0, onCheck, this);
}

void NyPurpleCapabilityReset::cancel()
{
    if (source)
        NyPurpleEventLoop::sourceRemove(source);
    source = 0;
}

gboolean NyPurpleCapabilityReset::onCheck(gpointer data)
{
    auto* reset = static_cast<NyPurpleCapabilityReset*>(data);
    reset->source = 0;
    reset->check();
    return G_SOURCE_REMOVE;
}

void NyPurpleCapabilityReset::check()
{
    // A connection that started meanwhile checks again when it ends.
    if (NyPurpleXmppPlugin::hasConnections() || budget.isEmpty())
        return;
    if (!emptyPluginTables()) {
        trace("the XMPP plug-in's capability tables are out of reach: they stay as they are");
        return;
    }
    budget.clear();
    trace("the XMPP plug-in's capability tables emptied with its last connection");
}

bool NyPurpleCapabilityReset::emptyPluginTables()
{
    auto* tearDown = reinterpret_cast<void (*)()>(NyPurpleXmppPlugin::entryPoint("jabber_caps_uninit"));
    auto* makeAgain = reinterpret_cast<void (*)()>(NyPurpleXmppPlugin::entryPoint("jabber_caps_init"));
    if (!tearDown || !makeAgain)
        return false;
    // Torn down, the tables are written once more if a write was due; the
    // file goes before they are made again, which reads it back.
    tearDown();
    gchar* path = g_build_filename(purple_user_dir(), cacheFile, nullptr);
    NyFileStream::DeleteFile(QFile::decodeName(path));
    g_free(path);
    makeAgain();
    return true;
}
