#include "look/NyStyle.h"

#include "core/NyLog.h"
#include "core/NyRandom.h"

#include <QStyleFactory>

NyStyle::NyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void NyStyle::init()
{
    NyLog::instance()->trace("NyStyle - init\n");
    defaultBubbleColor = QColor(255, 255, 255);
    palette = { defaultBubbleColor,   QColor(58, 177, 222),  QColor(166, 166, 166), QColor(110, 158, 255),
                QColor(112, 217, 235), QColor(255, 100, 80),  QColor(255, 123, 4),   QColor(255, 172, 247),
                QColor(145, 226, 71),  QColor(122, 137, 160), QColor(132, 117, 217), QColor(201, 198, 184),
                QColor(244, 62, 131),  QColor(109, 207, 246), QColor(255, 144, 210), QColor(227, 201, 227),
                QColor(255, 204, 0),   QColor(0, 153, 255),   QColor(102, 204, 51),  QColor(202, 188, 164),
                QColor(191, 191, 191) };
}

const QColor& NyStyle::getRandomColor()
{
    // Before init there is no palette; the default bubble colour is the only sane answer.
    if (palette.isEmpty())
        return defaultBubbleColor;
    return palette.at(NyRandom::bounded(int(palette.size())));
}
