#include "look/NyStyle.h"

#include "core/NyLog.h"

#include <QStyleFactory>

NyStyle::NyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void NyStyle::init()
{
    NyLog::instance()->trace("NyStyle - init\n");
}
