#pragma once

#include "widgets/pages/NyPageList.h"

class NyEvent;

// The events page of a profile: the recorded toasts.
class NyEventList : public NyPageList
{
    Q_OBJECT
public:
    NyEventList();

Q_SIGNALS:
    void eventUpdate(NyEvent& event);
};
