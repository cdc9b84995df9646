#pragma once

#include "core/NyTypes.h"

#include <QString>

// What the GUI thread was last told of one buddy of an account: a report
// that brings nothing new is not sent again.
struct NyPurpleBuddyReport
{
    QString alias;
    Status status = Offline;
    QString statusText;
    QString picturePath;
    bool blocked = false;

    bool operator==(const NyPurpleBuddyReport& other) const
    {
        return status == other.status && blocked == other.blocked && alias == other.alias
               && statusText == other.statusText && picturePath == other.picturePath;
    }
};
