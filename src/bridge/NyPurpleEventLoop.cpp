#include "bridge/NyPurpleEventLoop.h"

#include <atomic>

namespace {

std::atomic<GMainContext*> libraryContext { nullptr };

// Attaches a source to the library's context and hands its id to libpurple.
guint attach(GSource* source)
{
    const guint id = g_source_attach(source, libraryContext.load());
    g_source_unref(source);
    return id;
}

struct InputClosure
{
    PurpleInputFunction function;
    guint result;
    gpointer data;
};

const GIOCondition readCondition = GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR);
const GIOCondition writeCondition = GIOCondition(G_IO_OUT | G_IO_HUP | G_IO_ERR | G_IO_NVAL);

PurpleEventLoopUiOps eventLoopOps = {
    NyPurpleEventLoop::timeoutAdd,
    NyPurpleEventLoop::sourceRemove,
    NyPurpleEventLoop::eventLoopInputAdd,
    NyPurpleEventLoop::sourceRemove,
    nullptr, // input_get_error: libpurple asks the socket itself
    NyPurpleEventLoop::timeoutAddSeconds,
    nullptr,
    nullptr,
    nullptr,
};

}

PurpleEventLoopUiOps* NyPurpleEventLoop::getEventLoopUiOps()
{
    return &eventLoopOps;
}

GMainContext* NyPurpleEventLoop::context()
{
    return libraryContext.load();
}

void NyPurpleEventLoop::setContext(GMainContext* context)
{
    libraryContext = context;
}

guint NyPurpleEventLoop::timeoutAdd(guint interval, GSourceFunc function, gpointer data)
{
    GSource* source = g_timeout_source_new(interval);
    g_source_set_callback(source, function, data, nullptr);
    return attach(source);
}

guint NyPurpleEventLoop::timeoutAddSeconds(guint interval, GSourceFunc function, gpointer data)
{
    GSource* source = g_timeout_source_new_seconds(interval);
    g_source_set_callback(source, function, data, nullptr);
    return attach(source);
}

gboolean NyPurpleEventLoop::sourceRemove(guint handle)
{
    // g_source_remove would look in the default context only.
    GSource* source = handle ? g_main_context_find_source_by_id(libraryContext.load(), handle) : nullptr;
    if (!source)
        return FALSE;
    g_source_destroy(source);
    return TRUE;
}

guint NyPurpleEventLoop::eventLoopInputAdd(gint fd, PurpleInputCondition condition, PurpleInputFunction function,
                                           gpointer data)
{
    auto* closure = static_cast<InputClosure*>(g_malloc0(sizeof(InputClosure)));
    closure->function = function;
    closure->data = data;

    int watched = 0;
    if (condition & PURPLE_INPUT_READ)
        watched |= readCondition;
    if (condition & PURPLE_INPUT_WRITE)
        watched |= writeCondition;

    // The channel does not own the socket: unref leaves it open for libpurple.
    GIOChannel* channel = g_io_channel_unix_new(fd);
    GSource* source = g_io_create_watch(channel, GIOCondition(watched));
    g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(eventLoopInvoke)), closure,
                          g_free);
    closure->result = attach(source);
    g_io_channel_unref(channel);
    return closure->result;
}

gboolean NyPurpleEventLoop::eventLoopInvoke(GIOChannel* channel, GIOCondition condition, gpointer data)
{
    auto* closure = static_cast<InputClosure*>(data);
    int purpleCondition = 0;
    if (condition & readCondition)
        purpleCondition |= PURPLE_INPUT_READ;
    if (condition & writeCondition)
        purpleCondition |= PURPLE_INPUT_WRITE;
    if (purpleCondition)
        closure->function(closure->data, g_io_channel_unix_get_fd(channel), PurpleInputCondition(purpleCondition));
    return TRUE;
}
