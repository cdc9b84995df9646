#pragma once

#include "widgets/controls/NyWebInterface.h"

#include <QObject>

// The factory the web plug-in exports: it makes the web pages.
class NyWebPlugin : public QObject, public NyWebInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NyWebInterface_iid)
    Q_INTERFACES(NyWebInterface)
public:
    QWidget* createWebWidget(QWidget* parent, const QUrl& startAddress) override;
};
