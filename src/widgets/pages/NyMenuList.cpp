/*
 * Adds nothing to the base page on showing and taking off but trace lines, and keeps a text given
 * to setTitle as menuTitle, leaving the page title untouched.
 */
#include "widgets/pages/NyMenuList.h"

#include "core/NyLog.h"

NyMenuList::NyMenuList() = default;

NyMenuList::~NyMenuList() = default;

void NyMenuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyMenuList - Creating\n");
}

void NyMenuList::DeletePage(NyPageList* next)
{
    NyPageList::DeletePage(next);
    NyLog::instance()->trace("NyMenuList - Deleting\n");
}

void NyMenuList::setTitle(const QString& text)
{
    menuTitle = text;
}
