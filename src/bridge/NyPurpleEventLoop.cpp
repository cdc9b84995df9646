#include "bridge/NyPurpleEventLoop.h"

namespace {

struct InputClosure
{
    PurpleInputFunction function;
    guint result;
    gpointer data;
};

const GIOCondition readCondition = GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR);
const GIOCondition writeCondition = GIOCondition(G_IO_OUT | G_IO_HUP | G_IO_ERR | G_IO_NVAL);

PurpleEventLoopUiOps eventLoopOps = {
    g_timeout_add,
    g_source_remove,
    NyPurpleEventLoop::eventLoopInputAdd,
    g_source_remove,
    nullptr, // input_get_error: libpurple asks the socket itself
    g_timeout_add_seconds,
    nullptr,
    nullptr,
    nullptr,
};

}

PurpleEventLoopUiOps* NyPurpleEventLoop::getEventLoopUiOps()
{
    return &eventLoopOps;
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
    closure->result = g_io_add_watch_full(channel, G_PRIORITY_DEFAULT, GIOCondition(watched), eventLoopInvoke, closure,
                                          g_free);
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
