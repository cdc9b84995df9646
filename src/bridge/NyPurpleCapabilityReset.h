#pragma once

#include <connection.h>
#include <glib.h>

class NyPurpleCapabilityBudget;

// Empties what the XMPP plug-in keeps of other people's capabilities once it
// runs no connection any more, so that a budget spent once is not spent for
// the rest of the run. The plug-in never drops an entry itself: its tables,
// and its file, only grow while it runs. Every resource of a connection
// points into those tables, and the questions a connection waits on go with
// it: the tables are emptied only while the plug-in runs no connection at
// all, in any state. The check comes one pass of the library's loop after
// an XMPP connection ended, once libpurple has freed it and outside any of
// its callbacks, and empties nothing if a connection started meanwhile.
// The plug-in's library exports the calls that tear its tables down and make
// them again (its own, at its unloading and loading); without them nothing
// is emptied and the budget stays as it is. Library thread only.
class NyPurpleCapabilityReset
{
public:
    explicit NyPurpleCapabilityReset(NyPurpleCapabilityBudget& budget);
    ~NyPurpleCapabilityReset();
    NyPurpleCapabilityReset(const NyPurpleCapabilityReset&) = delete;
    NyPurpleCapabilityReset& operator=(const NyPurpleCapabilityReset&) = delete;

    // The connection ended (libpurple's "signed-off").
    void connectionEnded(PurpleConnection* gc);
    // A check still to come is dropped.
    void cancel();

private:
    static gboolean onCheck(gpointer data);
    void check();
    // Tears the plug-in's tables down, deletes its file and makes them again,
    // empty; false, with nothing done, without the plug-in's calls.
    static bool emptyPluginTables();

    NyPurpleCapabilityBudget& budget;
    guint source = 0;
};
