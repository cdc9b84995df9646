#pragma once

#include "widgets/pages/NyFooter_pageList.h"

// A titled page with a footer bar: the header bar above the body, the
// footer bar into which the page puts its buttons below it.
class NyTitleFooter_pageList : public NyFooter_pageList
{
    Q_OBJECT
public:
    NyTitleFooter_pageList();
    ~NyTitleFooter_pageList() override;
};
