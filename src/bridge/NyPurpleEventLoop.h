#pragma once

#include <eventloop.h>

// libpurple's event loop on a GLib main context of the library's own:
// timeouts are GLib timeouts, sockets are GLib watches over a Unix channel,
// all attached to that context. Only the library thread iterates it, so
// every callback runs there, whatever else iterates GLib's default context
// in the process (Qt's GUI dispatcher may).
class NyPurpleEventLoop
{
public:
    static PurpleEventLoopUiOps* getEventLoopUiOps();

    // The library's context; set once by the library thread before
    // libpurple starts. Safe to read from any thread.
    static GMainContext* context();
    static void setContext(GMainContext* context);

    static guint timeoutAdd(guint interval, GSourceFunc function, gpointer data);
    static guint timeoutAddSeconds(guint interval, GSourceFunc function, gpointer data);
    static gboolean sourceRemove(guint handle);
    static guint eventLoopInputAdd(gint fd, PurpleInputCondition condition, PurpleInputFunction function,
                                   gpointer data);
    static gboolean eventLoopInvoke(GIOChannel* channel, GIOCondition condition, gpointer closure);
};
