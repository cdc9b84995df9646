/*
 * A parentless QObject subclass with no members of its own.
 */
#include "widgets/controls/NyPixmapContainer.h"

NyPixmapContainer::NyPixmapContainer()
    : QObject(nullptr)
{
}
