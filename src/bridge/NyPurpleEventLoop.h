#pragma once

#include <eventloop.h>

// libpurple's event loop on GLib's default context: timeouts are GLib
// timeouts, sockets are GLib watches over a Unix channel. Only the library
// thread iterates that context, so every callback runs there.
class NyPurpleEventLoop
{
public:
    static PurpleEventLoopUiOps* getEventLoopUiOps();

    static guint eventLoopInputAdd(gint fd, PurpleInputCondition condition, PurpleInputFunction function,
                                   gpointer data);
    static gboolean eventLoopInvoke(GIOChannel* channel, GIOCondition condition, gpointer closure);
};
