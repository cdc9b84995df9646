/*
 * Shows one clickable line per language of the language controller, each with its flag. A click
 * makes that language the program's and steps back a page. The lines are made on each showing and
 * released when the page goes. They are appended in the controller's order, so a line's place in
 * items is its language index.
 */
#include "settings/NyLanguageList.h"

#include "app/NyGlobalController.h"
#include "core/NyLanguageController.h"
#include "core/NyLog.h"
#include "settings/NyLanguageWidget.h"

NyLanguageList::NyLanguageList()
{
    enterDirection = 2;
    backDirection = 3;
}

NyLanguageList::~NyLanguageList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyLanguageList::DeletePage(nullptr);
    }
}

void NyLanguageList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Language"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyLanguageList - CreatePage\n");
    const NyLanguageController* languages = NyLanguageController::instance();
    for (int i = 0; i < languages->languageNames.size(); ++i) {
        // flagPaths.value returns an empty path when the flag list is shorter than the name list,
        // instead of reading past its end.
        auto* item = new NyLanguageWidget(languages->languageNames.at(i), languages->flagPaths.value(i));
        items.append(item);
        Q_EMIT addWidget(*item, 0, Qt::Alignment());
        connect(item, &NyItemWidget::itemClicked, this, &NyLanguageList::onLanguageClicked);
    }
}

void NyLanguageList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    for (NyLanguageWidget* item : std::as_const(items)) {
        disconnect(item, nullptr, this, nullptr);
        item->deleteLater();
    }
    items.clear();
}

void NyLanguageList::onLanguageClicked(NyItemWidget& item)
{
    // A click from a line that is not in this showing's list gives -1 and is ignored.
    const int index = items.indexOf(static_cast<NyLanguageWidget*>(&item));
    if (index < 0)
        return;
    NyGlobalController::instance()->setLanguageIndex(index);
    stepBack(0);
}
