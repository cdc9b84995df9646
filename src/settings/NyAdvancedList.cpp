/*
 * Builds the advanced settings page from two collapsible sections, Language and Appearance. The
 * language combo lists the global controller's language names and starts at the active index. On a
 * change it sets the global index and stores the index in the profile. The Appearance rows open
 * the theme and photo pages, which this object creates once and deletes in its destructor.
 * DeletePage records whether each section was open, so the next CreatePage restores that state,
 * and then schedules the widgets for deletion.
 */
#include "settings/NyAdvancedList.h"

#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoList.h"
#include "settings/NyThemeList.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

#include <QComboBox>
#include <QIcon>

NyAdvancedList::NyAdvancedList(NyGlobalUser* owner)
    : profile(owner)
    , themePage(new NyThemeList(owner ? owner->mainMasterUser : nullptr))
    , photoPage(new NyPhotoList(owner ? owner->mainMasterUser : nullptr))
{
}

NyAdvancedList::~NyAdvancedList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyAdvancedList::DeletePage(nullptr);
    }
    delete themePage;
    delete photoPage;
}

void NyAdvancedList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyAdvancedList - CreatePage\n");
    NyGlobalController* global = NyGlobalController::instance();

    languageSection = new NyExpandWidget(tr("Language"), QString());
    languageCombo = new QComboBox;
    for (const QString& name : std::as_const(global->languageNames))
        languageCombo->addItem(QIcon(), name);
    const int active = global->getLanguageIndex();
    // A negative index, meaning no active language, leaves the combo at its default selection and
    // the profile untouched.
    if (active >= 0) {
        languageCombo->setCurrentIndex(active);
        if (profile)
            profile->languageIndex = active;
    }
    languageSection->addWidget(languageCombo, 0);
    // Connected after the initial selection is set, so building the page does not report a
    // language change.
    connect(languageCombo, &QComboBox::currentIndexChanged, this, &NyAdvancedList::onLanguageChanged);
    Q_EMIT addWidget(*languageSection, 0, Qt::Alignment());
    // languageOpen and appearanceOpen carry each section's open state from one showing to the
    // next.
    if (!languageOpen)
        languageSection->collapse();

    appearanceSection = new NyExpandWidget(tr("Appearance"), QString());
    photoRow = new NyStandardItemWidget(tr("Change Photo"), QString(), false);
    photoRow->setArrowVisible(true);
    appearanceSection->addWidget(photoRow, 0);
    connect(photoRow, &NyItemWidget::itemClicked, this, &NyAdvancedList::onBrowsePhoto);
    themeRow = new NyStandardItemWidget(tr("Change theme"), QString(), false);
    themeRow->setArrowVisible(true);
    appearanceSection->addWidget(themeRow, 0);
    connect(themeRow, &NyItemWidget::itemClicked, this, &NyAdvancedList::onBrowseTheme);
    Q_EMIT addWidget(*appearanceSection, 0, Qt::Alignment());
    if (!appearanceOpen)
        appearanceSection->collapse();
}

void NyAdvancedList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyAdvancedList - DeletePage\n");
    for (QObject* object : { static_cast<QObject*>(languageCombo.data()), static_cast<QObject*>(photoRow.data()),
                             static_cast<QObject*>(themeRow.data()) })
        if (object)
            disconnect(object, nullptr, this, nullptr);
    if (languageCombo)
        languageCombo->deleteLater();
    if (languageSection) {
        // Read before deleteLater, while the section still exists.
        languageOpen = !languageSection->isCollapsed();
        languageSection->deleteLater();
    }
    if (themeRow)
        themeRow->deleteLater();
    if (photoRow)
        photoRow->deleteLater();
    if (appearanceSection) {
        appearanceOpen = !appearanceSection->isCollapsed();
        appearanceSection->deleteLater();
    }
}

// Loading a profile replaces its identities, so the look pages are pointed
// at the identity that is the main one now, never at one made earlier.
void NyAdvancedList::onBrowseTheme()
{
    themePage->setIdentity(profile ? profile->mainMasterUser : nullptr);
    Q_EMIT setPage(*themePage);
}

void NyAdvancedList::onBrowsePhoto()
{
    photoPage->setIdentity(profile ? profile->mainMasterUser : nullptr);
    Q_EMIT setPage(*photoPage);
}

void NyAdvancedList::onLanguageChanged(int index)
{
    // The global index changes first; without a profile only the global setting follows the combo.
    NyGlobalController::instance()->setLanguageIndex(index);
    if (profile)
        profile->languageIndex = index;
}
