/*
 * Only builds and destroys the delegate; all its behaviour comes from the base delegate.
 */
#include "contacts/list/NyContactDelegate.h"

NyContactDelegate::NyContactDelegate(QObject* parent)
    : NyBaseDelegate(parent)
{
}

NyContactDelegate::~NyContactDelegate() = default;
