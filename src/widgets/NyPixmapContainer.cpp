/*
 * Constructs the container as a QObject with no parent; nothing else happens here.
 */
#include "widgets/NyPixmapContainer.h"

NyPixmapContainer::NyPixmapContainer()
    : QObject(nullptr)
{
}
