#pragma once

#include "core/NySingleton.h"

#include <QProxyStyle>

// The program's widget style: a proxy over Fusion holding colours and themes.
class NyStyle : public QProxyStyle, public NySingleton<NyStyle>
{
    Q_OBJECT
public:
    NyStyle();

    void init();
};
