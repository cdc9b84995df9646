#pragma once

#include "widgets/listmodel/NyBaseDelegate.h"

// The delegate of contact lists: the base delegate's painting, sizing and
// mouse forwarding, under a name of its own.
class NyContactDelegate : public NyBaseDelegate
{
    Q_OBJECT
public:
    explicit NyContactDelegate(QObject* parent = nullptr);
    ~NyContactDelegate() override;
};
