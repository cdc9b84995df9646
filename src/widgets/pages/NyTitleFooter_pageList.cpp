#include "widgets/pages/NyTitleFooter_pageList.h"

#include "core/NyLog.h"
#include "widgets/pages/NyFooterWidget.h"

namespace {

const char* const setFooterSlot = "onSetFooter(QWidget&,int,Qt::Alignment)";
const char* const removeFooterSlot = "onRemoveFooter(QWidget&)";

}

NyTitleFooter_pageList::NyTitleFooter_pageList() = default;

NyTitleFooter_pageList::~NyTitleFooter_pageList() = default;

void NyTitleFooter_pageList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyTitleFooter_pageList - Creating\n");
    linkToHost(SIGNAL(setFooter(QWidget&,int,Qt::Alignment)), setFooterSlot, true);
    linkToHost(SIGNAL(removeFooter(QWidget&)), removeFooterSlot, true);
    footer = new NyFooterWidget(nullptr);
    Q_EMIT setFooter(*footer, 0, Qt::Alignment());
}

void NyTitleFooter_pageList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyTitleFooter_pageList - Deleting\n");
    if (NyFooterWidget* bar = footer.data()) {
        bar->disconnect();
        bar->hide();
        bar->deleteLater();
        Q_EMIT removeFooter(*bar);
        footer = nullptr;
    }
    linkToHost(SIGNAL(setFooter(QWidget&,int,Qt::Alignment)), setFooterSlot, false);
    linkToHost(SIGNAL(removeFooter(QWidget&)), removeFooterSlot, false);
}
