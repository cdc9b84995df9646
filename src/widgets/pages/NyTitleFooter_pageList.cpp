/*
 * A footed page, built by handing true to the footed base constructor.
 */
#include "widgets/pages/NyTitleFooter_pageList.h"

NyTitleFooter_pageList::NyTitleFooter_pageList()
    : NyFooter_pageList(true)
{
}

NyTitleFooter_pageList::~NyTitleFooter_pageList() = default;
