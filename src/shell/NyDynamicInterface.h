#pragma once

#include <QMetaType>

// What a hover source asks of the hover pop-up broker: show its content at
// once, hide it after a short delay unless shown again, or hide it at once.
enum dynamicInterfaceOption {
    DYNAMIC_INTERFACE_WIDGET_SHOW = 0,
    DYNAMIC_INTERFACE_WIDGET_HIDE = 1,
    DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE = 2
};

Q_DECLARE_METATYPE(dynamicInterfaceOption)
