#include "widgets/pages/NyTitle_pageList.h"

#include "core/NyLog.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

namespace {

const char* const setHeaderSlot = "onSetHeader(QWidget&,int,Qt::Alignment)";
const char* const removeHeaderSlot = "onRemoveHeader(QWidget&)";

}

NyTitle_pageList::NyTitle_pageList() = default;

NyTitle_pageList::NyTitle_pageList(bool withHeader)
    : titled(withHeader)
{
}

NyTitle_pageList::~NyTitle_pageList() = default;

void NyTitle_pageList::CreatePage(QObject* newHost, NyPageList* previous)
{
    // The base may take a back page or drop the forward page here, before
    // the header reads them.
    NyPageList::CreatePage(newHost, previous);
    if (!titled)
        return;
    NyLog::instance()->trace("NyTitle_pageList - Creating\n");
    linkToHost(SIGNAL(setHeader(QWidget&,int,Qt::Alignment)), setHeaderSlot, true);
    linkToHost(SIGNAL(removeHeader(QWidget&)), removeHeaderSlot, true);
    header = new NyListTitle(this, nullptr);
    Q_EMIT setHeader(*header, 0, Qt::Alignment());
}

void NyTitle_pageList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    if (!wasShown || !titled)
        return;
    NyLog::instance()->trace("NyTitle_pageList - Deleting\n");
    if (NyListTitle* bar = header.data()) {
        bar->disconnect();
        Q_EMIT removeHeader(*bar);
        // Out of the host's column but still its child until the deferred
        // delete runs: it must not be seen or clicked meanwhile.
        bar->hide();
        bar->deleteLater();
        header = nullptr;
    }
    linkToHost(SIGNAL(setHeader(QWidget&,int,Qt::Alignment)), setHeaderSlot, false);
    linkToHost(SIGNAL(removeHeader(QWidget&)), removeHeaderSlot, false);
}

void NyTitle_pageList::setTitle(const QString& text)
{
    title = text;
    if (shown && header)
        header->titleText->setText(text);
}
