/*
 * Gives each showing of the page a fresh NyFooterWidget and hands it to the host through
 * setFooter, then takes it back through removeFooter when the page is taken off. The two footer
 * links are made after the base class has linked the rest of the host contract, and are undone
 * last.
 */
#include "widgets/pages/NyFooter_pageList.h"

#include "core/NyLog.h"
#include "widgets/pages/NyFooterWidget.h"

namespace {

// In the form linkToHost takes: it normalises these and adds the slot code itself.
const char* const setFooterSlot = "onSetFooter(QWidget&,int,Qt::Alignment)";
const char* const removeFooterSlot = "onRemoveFooter(QWidget&)";

}

NyFooter_pageList::NyFooter_pageList()
    : NyTitle_pageList(false)
{
}

NyFooter_pageList::NyFooter_pageList(bool titled)
    : NyTitle_pageList(titled)
{
}

NyFooter_pageList::~NyFooter_pageList() = default;

void NyFooter_pageList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("%s - Creating\n", metaObject()->className());
    linkToHost(SIGNAL(setFooter(QWidget&,int,Qt::Alignment)), setFooterSlot, true);
    linkToHost(SIGNAL(removeFooter(QWidget&)), removeFooterSlot, true);
    // Made without a parent; the host gets it through the signal below.
    footer = new NyFooterWidget(nullptr);
    Q_EMIT setFooter(*footer, 0, Qt::Alignment());
}

void NyFooter_pageList::DeletePage(NyPageList* next)
{
    // Read before the base DeletePage sets shown to false; a page that was not shown has no bar to
    // take back.
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("%s - Deleting\n", metaObject()->className());
    if (NyFooterWidget* bar = footer.data()) {
        bar->disconnect();
        bar->hide();
        bar->deleteLater();
        // Emitted after deleteLater but before the event loop deletes the bar, so the host is
        // handed a widget that is still alive.
        Q_EMIT removeFooter(*bar);
        footer = nullptr;
    }
    linkToHost(SIGNAL(setFooter(QWidget&,int,Qt::Alignment)), setFooterSlot, false);
    linkToHost(SIGNAL(removeFooter(QWidget&)), removeFooterSlot, false);
}
