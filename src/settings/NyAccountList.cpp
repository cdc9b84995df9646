/*
 * Runs the start page. CreatePage clears the default identity, adds Language and Quit to the
 * footer, and lays out the banner, the create button, the "Or..." text and the existing-account
 * button, each in its own item row. Both main buttons go through addProfile, which refuses once
 * profileLimit profiles exist and otherwise begins a new profile whose register or edit page is
 * shown next. DeletePage disconnects the main buttons and schedules each widget for deletion,
 * while the language page lives as long as this object and is deleted in the destructor.
 */
#include "settings/NyAccountList.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "settings/NyEditUserList.h"
#include "settings/NyLanguageList.h"
#include "settings/NyRegisterList.h"
#include "shell/NyClientView.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QLayout>

namespace {

// Gives the two main buttons a shared look: 2-pixel margins when the button has a layout, and bold
// text when it has a text widget.
NyButtonWidget* makeMainButton(const QString& text, const QString& picture)
{
    auto* button = new NyButtonWidget(text, nullptr, picture);
    if (QLayout* layout = button->layout())
        layout->setContentsMargins(2, 2, 2, 2);
    if (button->textWidget)
        button->textWidget->setBold(true);
    return button;
}

}

NyAccountList::NyAccountList()
    : languagePage(new NyLanguageList)
{
    // Connected only if a global controller already exists; otherwise the title follows the
    // language only when the next CreatePage sets it again.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyAccountList::onLanguageChanged);
}

NyAccountList::~NyAccountList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyAccountList::DeletePage(nullptr);
    }
    delete languagePage;
}

void NyAccountList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("New"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyAccountList - CreatePage\n");
    // The start page belongs to no profile, so the default identity is cleared each time it is
    // shown.
    NyClientController::instance()->setDefaultMasterUser(nullptr);
    // Without a footer the page has neither Language nor Quit.
    if (footer) {
        NyButtonWidget* language = footer->addLeftButton(tr("Language"));
        connect(language, &NyButtonWidget::buttonClicked, this, &NyAccountList::onLanguageClicked);
        NyButtonWidget* quit = footer->addRightButton(tr("Quit"));
        // The main window's own way out: it logs out whoever is logged in.
        if (NyClientView* view = NyClientController::instance()->getClientView())
            connect(quit, &NyButtonWidget::buttonClicked, view, &NyClientView::slotClose);
    }

    banner = new NyPictureWidget(QStringLiteral("nyData/nyLogo/bannerNyvora.png"), QSize(0, 0));
    bannerLine = new NyItemWidget;
    bannerLine->addWidget(banner, 0);
    Q_EMIT addWidget(*bannerLine, 0, Qt::Alignment());

    createButton = makeMainButton(tr("Create my account"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
    createLine = new NyItemWidget;
    createLine->addWidget(createButton, 0, Qt::AlignCenter);
    Q_EMIT addWidget(*createLine, 0, Qt::Alignment());

    orText = new NyTextWidget(tr("Or..."), nullptr, QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    orText->setBold(true);
    orLine = new NyItemWidget;
    // The separator text sits on the page background, unlike the button rows.
    orLine->backgroundEnabled = false;
    orLine->addWidget(orText, 0, Qt::AlignCenter);
    Q_EMIT addWidget(*orLine, 0, Qt::Alignment());

    existingButton =
        makeMainButton(tr("I have an account"), QStringLiteral("nyData/nyPictures/defaultOnlinePicture.png"));
    existingLine = new NyItemWidget;
    existingLine->addWidget(existingButton, 0, Qt::AlignCenter);
    Q_EMIT addWidget(*existingLine, 0, Qt::Alignment());

    connect(createButton, &NyButtonWidget::buttonClicked, this, &NyAccountList::onNewAccount);
    connect(existingButton, &NyButtonWidget::buttonClicked, this, &NyAccountList::onExistingAccount);
}

void NyAccountList::DeletePage(NyPageList* next)
{
    // The shown flag is read before the base teardown runs, and the rest happens only if the page
    // was shown on entry.
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    for (QObject* button : { static_cast<QObject*>(createButton.data()), static_cast<QObject*>(existingButton.data()) })
        if (button)
            disconnect(button, nullptr, this, nullptr);
    // These QPointers turn null once the deferred deletions run, so they need no explicit reset.
    for (QWidget* widget : { static_cast<QWidget*>(banner.data()), static_cast<QWidget*>(bannerLine.data()),
                             static_cast<QWidget*>(existingLine.data()), static_cast<QWidget*>(createLine.data()),
                             static_cast<QWidget*>(orText.data()), static_cast<QWidget*>(orLine.data()),
                             static_cast<QWidget*>(existingButton.data()), static_cast<QWidget*>(createButton.data()) })
        if (widget)
            widget->deleteLater();
}

NyGlobalUser* NyAccountList::addProfile()
{
    NyClientController* client = NyClientController::instance();
    // Example: with 50 profiles both main buttons do nothing; with 49, a 50th profile is begun.
    if (client->globalUsers.size() >= profileLimit)
        return nullptr;
    return client->beginGlobalUser();
}

void NyAccountList::onNewAccount()
{
    // A refused profile leaves the start page where it is.
    if (NyGlobalUser* profile = addProfile())
        Q_EMIT setPage(*profile->registerList);
}

void NyAccountList::onExistingAccount()
{
    if (NyGlobalUser* profile = addProfile())
        Q_EMIT setPage(*profile->editUserList);
}

void NyAccountList::onLanguageClicked()
{
    Q_EMIT setPage(*languagePage);
}

void NyAccountList::onLanguageChanged()
{
    // The title is read by the header of the page shown over this one.
    setTitle(tr("New"));
}
