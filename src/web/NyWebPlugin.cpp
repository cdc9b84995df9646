/*
 * Hands out a new web widget that opens at the given address.
 */
#include "web/NyWebPlugin.h"

#include "web/NyWebWidget.h"

QWidget* NyWebPlugin::createWebWidget(QWidget* parent, const QUrl& startAddress)
{
    return new NyWebWidget(parent, startAddress);
}
