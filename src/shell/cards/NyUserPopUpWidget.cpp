#include "shell/cards/NyUserPopUpWidget.h"

#include "core/NyLog.h"
#include "model/NyUser.h"
#include "shell/NyUserGraphicWidget.h"
#include "shell/cards/NyUserCover_widget.h"

NyUserPopUpWidget::NyUserPopUpWidget(NyUser* shown, QWidget* parent)
    : NySettableColumnWidget(parent)
    , user(shown)
    , header(new NyUserGraphicWidget(shown, this))
    , cover(new NyUserCover_widget(shown, this))
{
    NyLog::instance()->trace("NyUserPopUpWidget - NyUserPopUpWidget\n");
    addWidget(header, 0, Qt::Alignment());
    addWidget(cover, 10, Qt::Alignment());
    // The card shows its second line from this height on; the column must
    // not squeeze it below.
    header->resize(headerHeight, headerHeight);
    header->setMinimumHeight(headerHeight);
}

NyUserPopUpWidget::~NyUserPopUpWidget()
{
    disconnect();
}
