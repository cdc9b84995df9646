#pragma once

#include "NyTestSupport.h"

#include "services/NyServiceInterpreter.h"
#include "settings/NyServiceOptionList.h"
#include "settings/NyServiceWidget.h"
#include "widgets/controls/NyButtonWidget.h"

#include <QTest>

namespace NyServiceTest {

// Opens an account row's option menu through its hover "+" button, as a
// user does; null when the row shows none.
inline NyServiceOptionList* openOptionMenu(NyServiceWidget* row)
{
    if (!row)
        return nullptr;
    NyTest::enter(*row);
    if (!row->getMoreButton())
        return nullptr;
    QTest::mouseClick(row->getMoreButton(), Qt::LeftButton);
    return qobject_cast<NyServiceOptionList*>(row->getAccount()->getOptionMenu());
}

}
