/*
 * Holds one event record for the events page and keeps its rows current. setDescription and a
 * language switch both end in eventUpdated. activate emits eventActivated to whoever made the
 * record.
 */
#include "shell/NyEvent.h"

#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "shell/NyEventItemWidget.h"

NyEvent::NyEvent(NyMasterUser* identity, const NySafeHtml& text, const QString& picture, const QString& heading)
    : masterUser(identity)
    , description(text)
    , iconPath(picture)
    , title(heading)
{
    NyLog::instance()->trace("NyEvent - NyEvent\n");
}

NyEvent::~NyEvent()
{
    NyLog::instance()->trace("NyEvent - ~NyEvent\n");
}

NyEventItemWidget* NyEvent::createItemWidget(QWidget* parent)
{
    return new NyEventItemWidget(this, parent);
}

void NyEvent::setDescription(const NySafeHtml& text)
{
    // An equal text emits nothing, so rows are not set again for a repeated text.
    if (text == description)
        return;
    description = text;
    Q_EMIT eventUpdated(*this);
}

void NyEvent::activate()
{
    Q_EMIT eventActivated(*this);
}

void NyEvent::setWording(const std::function<NyEventWidget::Wording()>& words)
{
    wording = words;
    // UniqueConnection keeps repeated setWording calls from connecting the slot twice; without a
    // global controller the record does not follow language switches.
    if (wording && NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyEvent::onLanguageChanged, Qt::UniqueConnection);
}

void NyEvent::onLanguageChanged()
{
    if (!wording)
        return;
    reword(wording());
    Q_EMIT eventUpdated(*this);
}

void NyEvent::reword(const NyEventWidget::Wording& words)
{
    // A title the caller cleared stays cleared.
    if (!title.isEmpty())
        title = words.title;
    // The text is replaced even when the title stays cleared.
    description = words.text;
}
