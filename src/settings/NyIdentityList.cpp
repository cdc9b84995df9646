/*
 * Runs the identity settings page: nick, status and status message, appearance (photo, theme,
 * attached interface, message font and colours, contact-row size) and language. The seven sections
 * and the colour, photo and theme sub-pages are made once in the constructor and live as long as
 * the page, while each CreatePage builds fresh rows and editors, places them in the sections and
 * connects them to the identity. Edits reach the identity at once and are mirrored in a sample
 * message and in a contact row built on a throwaway account. GoBack checks the nick, saves, and
 * marks the edits accepted; DeletePage restores the saved nick when the page is left backwards
 * without that check.
 */
#include "settings/NyIdentityList.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "core/NyDirectoryManager.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "settings/NyColorList.h"
#include "settings/NyDialogs.h"
#include "settings/NyPhotoList.h"
#include "settings/NyThemeList.h"
#include "shell/NyQuickViewController.h"
#include "shell/rows/NyContactWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// The entries of the status list, in list order.
const Status listStatuses[] = { Online, Away, Busy, Invisible };

// Maps a status to its row in listStatuses; any status other than Online, Away or Busy, Invisible
// included, lands on the last row, 3.
int indexOfStatus(Status status)
{
    switch (status) {
    case Online:
        return 0;
    case Away:
        return 1;
    case Busy:
        return 2;
    default:
        return 3;
    }
}

// Turns a photo size into a contact detail level: below 32 gives 0, 32 to 47 gives 1, and 48 or
// more gives 2. For example, 40 gives 1.
int detailOfSize(int size)
{
    return size < 32 ? 0 : (size < 48 ? 1 : 2);
}

}

// The sub-pages share the owner identity; the sections and sub-pages are owned by this page and
// deleted by its destructor.
NyIdentityList::NyIdentityList(NyMasterUser* owner)
    : identity(owner)
    , general(new NyExpandWidget(QString(), QString()))
    , status(new NyExpandWidget(QString(), QString()))
    , language(new NyExpandWidget(QString(), QString()))
    , appearance(new NyExpandWidget(QString(), QString()))
    , global(new NyExpandWidget(QString(), QString()))
    , message(new NyExpandWidget(QString(), QString()))
    , contact(new NyExpandWidget(QString(), QString()))
    , colorPage(new NyColorList(owner))
    , photoPage(new NyPhotoList(owner))
    , themePage(new NyThemeList(owner))
{
    // Global, Message and Contact are placed inside Appearance, so only they get highlight 0 and a
    // black title.
    for (NyExpandWidget* section : { global.data(), message.data(), contact.data() }) {
        section->headerItem->setHighlighted(0);
        section->headerItem->title->setColor(Qt::black);
    }
    // The sections persist between showings, so an expanded or collapsed state chosen by the user
    // survives a rebuild.
    language->collapse();
    appearance->collapse();
    // The top sections stay hidden until CreatePage has filled them.
    for (NyExpandWidget* section : { general.data(), status.data(), language.data(), appearance.data() })
        section->hide();
    backDirection = 3;
    enterDirection = 2;
}

NyIdentityList::~NyIdentityList()
{
    // Only a page still shown has widgets and connections to release before its sections go.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyIdentityList::DeletePage(nullptr);
    }
    // The sub-sections first: they sit inside the Appearance section.
    for (NyExpandWidget* section : { global.data(), message.data(), contact.data(), general.data(), status.data(),
                                     language.data(), appearance.data() })
        delete section;
    delete colorPage;
    delete photoPage;
    delete themePage;
}

// Each accessor returns the current showing's widget or object; a QPointer-held one reads as null
// once that widget has been destroyed.
NyExpandWidget* NyIdentityList::generalSection() const { return general.data(); }
NyExpandWidget* NyIdentityList::statusSection() const { return status.data(); }
NyExpandWidget* NyIdentityList::languageSection() const { return language.data(); }
NyExpandWidget* NyIdentityList::appearanceSection() const { return appearance.data(); }
QLineEdit* NyIdentityList::nickEditor() const { return nickEdit.data(); }
QComboBox* NyIdentityList::statusChooser() const { return statusList.data(); }
QLineEdit* NyIdentityList::statusMessageEditor() const { return statusEdit.data(); }
QSlider* NyIdentityList::photoSlider() const { return slider.data(); }
QComboBox* NyIdentityList::languageChooser() const { return languageList.data(); }
NyMessageWidget* NyIdentityList::errorMessage() const { return errorBubble.data(); }
NyStandardItemWidget* NyIdentityList::nickItem() const { return nickRow.data(); }
NyStandardItemWidget* NyIdentityList::photoItem() const { return photoRow.data(); }
NyStandardItemWidget* NyIdentityList::themeItem() const { return themeRow.data(); }
NyStandardItemWidget* NyIdentityList::attachItem() const { return attachRow.data(); }
NyStandardItemWidget* NyIdentityList::colorItem() const { return colorRow.data(); }
NyStandardItemWidget* NyIdentityList::fontItem() const { return fontRow.data(); }
NyStandardItemWidget* NyIdentityList::textColorItem() const { return textColorRow.data(); }
NyMessageWidget* NyIdentityList::messagePreview() const { return preview.data(); }
NyServiceInterpreter* NyIdentityList::previewAccount() const { return displayAccount; }
NyContactUser* NyIdentityList::previewContact() const { return displayContact; }
NyUserWidget* NyIdentityList::previewRow() const { return displayRow.data(); }

void NyIdentityList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Identity"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyIdentityList - CreatePage\n");
    // Without an identity, the page holds only what the base class built: no Confirm button and no
    // sections.
    if (!identity)
        return;
    // Cleared on each showing; only a GoBack that passes its checks sets it, and DeletePage reads
    // it.
    leavingChecked = false;
    // Not when coming back from a page this one opened, or rebuilt.
    if (!previous || (previous != this && previous == backPage()))
        savedNick = identity->getNick();

    if (footer) {
        NyButtonWidget* confirm = footer->addRightButton(tr("Confirm"));
        connect(confirm, &NyButtonWidget::buttonClicked, this, &NyIdentityList::onConfirm);
    }
    general->headerItem->setText(tr("General"));
    status->headerItem->setText(tr("Status"));
    language->headerItem->setText(tr("Language"));
    appearance->headerItem->setText(tr("Appearance"));
    global->headerItem->setText(tr("Global"));
    message->headerItem->setText(tr("Message"));
    contact->headerItem->setText(tr("Contact"));

    nickEdit = new QLineEdit;
    nickEdit->setMaxLength(nickLimit);
    statusList = new QComboBox;
    // Filled before any connection is made, so setting the initial selection triggers no slot.
    fillStatusList();
    statusEdit = new QLineEdit;
    statusEdit->setMaxLength(statusLimit);
    slider = new QSlider(Qt::Horizontal);
    // The slider's value is the photo size that the contact row previews; it is stored only by
    // GoBack.
    slider->setRange(smallestPhoto, largestPhoto);
    languageList = new QComboBox;
    fillLanguageList();
    errorBubble = new NyMessageWidget(NyHtmlSanitizer::escape(QStringLiteral("default")),
                                      QStringLiteral("nyData/nyIcon/iconNyvora.png"), false, 0, nullptr);
    errorLine = new NyItemWidget;
    errorLine->addWidget(errorBubble, 0);

    // Builds a labelled row; the arrow marks rows whose click opens a sub-page or performs an
    // action.
    auto makeRow = [](const QString& text, bool arrow) {
        auto* row = new NyStandardItemWidget(text, QString(), false);
        row->setArrowVisible(arrow);
        return row;
    };
    nickRow = makeRow(tr("Nick :"), false);
    nickRow->addWidget(nickEdit, 10);
    statusRow = makeRow(tr("Status :"), false);
    statusRow->addWidget(statusList, 10);
    detailRow = makeRow(tr("Detail :"), false);
    detailRow->addWidget(statusEdit, 10);
    photoRow = makeRow(tr("Change photo"), true);
    themeRow = makeRow(tr("Change theme"), true);
    attachRow = makeRow(tr("Attach"), true);
    fontRow = makeRow(tr("Change font"), true);
    colorRow = makeRow(tr("Change bubble color"), true);
    textColorRow = makeRow(tr("Change text color"), true);
    sizeRow = makeRow(tr("Details"), false);
    sizeRow->addWidget(slider, 10);
    // Also applies the profile's attach flag to the conversation window on each showing, not only
    // when the flag is toggled.
    updateAttachItem();

    preview = new NyMessageWidget(NySafeHtml(), identity ? identity->getColor() : QColor(0, 0, 0, 0),
                                  identity ? identity->getPicture() : QString(), false, 0, nullptr);
    preview->removeTopSpacing();
    preview->boxLayout()->setContentsMargins(2, 2, 2, 2);
    updateMessagePreview();

    // Made for display alone: it is never registered, connected or saved.
    displayAccount = NyServiceController::instance()->CreateService(OrvaneInterpreter::typeName(), identity);
    // Without a display account there is neither a contact nor a row, and the Contact section then
    // holds only the size row.
    displayContact = displayAccount ? new NyContactUser(displayAccount, CONTACT_STORED) : nullptr;
    if (displayContact) {
        // Shown as the identity's contacts see it, detail pop-up included; it
        // offers no menu and does not flash, being no real contact.
        displayRow = new NyContactWidget(displayContact, nullptr, false,
                                         NyQuickViewController::instance()->getDynamicInterface());
        displayRow->noMoreButton = true;
        displayRow->noFlash = true;
    }

    // The top sections are given to the host in this order, with Language placed last.
    Q_EMIT addWidget(*general, 0, Qt::Alignment());
    Q_EMIT addWidget(*status, 0, Qt::Alignment());
    Q_EMIT addWidget(*appearance, 0, Qt::Alignment());
    Q_EMIT addWidget(*language, 0, Qt::Alignment());
    // Rows go into the persistent sections; DeletePage empties the sections again before it
    // deletes the rows.
    general->addWidget(nickRow);
    status->addWidget(statusRow);
    status->addWidget(detailRow);
    appearance->addWidget(global);
    appearance->addWidget(message);
    appearance->addWidget(contact);
    global->addWidget(photoRow);
    global->addWidget(themeRow);
    global->addWidget(attachRow);
    message->addWidget(preview);
    message->addWidget(fontRow);
    message->addWidget(colorRow);
    message->addWidget(textColorRow);
    if (displayRow)
        contact->addWidget(displayRow);
    contact->addWidget(sizeRow);
    language->addWidget(languageList);

    connect(nickEdit, &QLineEdit::textChanged, this, &NyIdentityList::onNickChanged);
    connect(statusEdit, &QLineEdit::textChanged, this, &NyIdentityList::onStatusStringChanged);
    connect(statusList, &QComboBox::currentIndexChanged, this, &NyIdentityList::onCurrentStatusChanged);
    connect(photoRow, &NyItemWidget::itemClicked, this, &NyIdentityList::onPhotoChanged);
    connect(themeRow, &NyItemWidget::itemClicked, this, &NyIdentityList::onThemeChange);
    connect(attachRow, &NyItemWidget::itemClicked, this, &NyIdentityList::onAttach);
    connect(colorRow, &NyItemWidget::itemClicked, this, &NyIdentityList::onColorChanged);
    connect(fontRow, &NyItemWidget::itemClicked, this, &NyIdentityList::onFontChanged);
    connect(textColorRow, &NyItemWidget::itemClicked, this, &NyIdentityList::onTextColorChange);
    connect(languageList, &QComboBox::currentIndexChanged, this, &NyIdentityList::onLanguageChanged);
    connect(slider, &QSlider::valueChanged, this, &NyIdentityList::onPhotoSlider);
    // Both the live status and the default status report to the same slot, which moves the status
    // combo without feeding the change back.
    connect(identity, &NyUser::userStatusUpdate, this, &NyIdentityList::onUserStatusUpdate);
    connect(identity, &NyMasterUser::masterUser_defautStatusUpdate, this, &NyIdentityList::onUserStatusUpdate);
    connect(identity, &NyUser::userStatusStringUpdate, this, &NyIdentityList::onUserStatusStringUpdate);
    connect(identity, &NyUser::userPictureUpdate, this, &NyIdentityList::onUserPictureUpdate);
    // Return is caught only when the host is a NyListWidget.
    if (auto* list = qobject_cast<NyListWidget*>(host.data()))
        connect(list, &NyListWidget::keyPressed, this, &NyIdentityList::onKeyPressed);
    // Shown only now that every section has its content.
    for (NyExpandWidget* section : { general.data(), status.data(), language.data(), appearance.data() })
        section->show();

    // The initial values are set after connecting, so the slots run once: the contact row is
    // filled, and the nick and status message are written back unchanged.
    photoSize = identity->photoHeight;
    slider->setValue(photoSize);
    // Called directly as well, because setValue emits nothing when photoHeight already equals the
    // slider's value.
    onPhotoSlider(photoSize);
    nickEdit->setText(identity->getNick());
    statusEdit->setText(identity->getStatusString(false));
}

void NyIdentityList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    // Edits are dropped only when the page is left backwards without GoBack's check having passed;
    // both flags are read before the base call.
    const bool droppingEdits = goingBack && !leavingChecked;
    QObject* leftHost = host.data();
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyIdentityList - DeletePage\n");
    // Left backwards past the check (a log-out): the unsaved nick goes.
    if (identity && droppingEdits)
        applyNick(savedNick);
    // An empty nick is never left behind: it becomes the folder name, or "masterUser" when the
    // identity has no folder.
    if (identity && identity->getNick().isEmpty())
        applyNick(identity->folder ? identity->folder->getFolderName() : QStringLiteral("masterUser"));

    // The identity is disconnected too, so that its later updates cannot reach widgets that are
    // about to be destroyed.
    for (QObject* object :
         { static_cast<QObject*>(nickEdit.data()), static_cast<QObject*>(statusEdit.data()),
           static_cast<QObject*>(colorRow.data()), static_cast<QObject*>(fontRow.data()),
           static_cast<QObject*>(textColorRow.data()), static_cast<QObject*>(photoRow.data()),
           static_cast<QObject*>(themeRow.data()), static_cast<QObject*>(attachRow.data()),
           static_cast<QObject*>(statusList.data()), static_cast<QObject*>(languageList.data()),
           static_cast<QObject*>(slider.data()), leftHost, static_cast<QObject*>(identity) })
        if (object)
            disconnect(object, nullptr, this, nullptr);

    // Emptying every section, the nested ones included, keeps the sections reusable for the next
    // showing.
    for (NyExpandWidget* section : { general.data(), status.data(), language.data(), appearance.data(), global.data(),
                                     message.data(), contact.data() })
        section->clear();
    // The host only took the sections out: they stay this page's alone.
    for (NyExpandWidget* section : { general.data(), status.data(), language.data(), appearance.data() }) {
        section->hide();
        section->setParent(nullptr);
    }

    // A click or a choice of these may be what leads here (a sub-page opened,
    // the page rebuilt in another language): they go once it is over.
    for (QWidget* widget : { static_cast<QWidget*>(languageList.data()), static_cast<QWidget*>(photoRow.data()),
                             static_cast<QWidget*>(themeRow.data()), static_cast<QWidget*>(attachRow.data()),
                             static_cast<QWidget*>(colorRow.data()), static_cast<QWidget*>(fontRow.data()),
                             static_cast<QWidget*>(textColorRow.data()) })
        if (widget) {
            // Hidden at once, because their deletion waits for the event loop.
            widget->hide();
            widget->deleteLater();
        }
    // No signal from these widgets leads here, so they are deleted at once. The list copies the
    // pointers before any deletion, and each editor comes before the row it was added to.
    for (QWidget* widget : { static_cast<QWidget*>(nickEdit.data()), static_cast<QWidget*>(statusEdit.data()),
                             static_cast<QWidget*>(statusList.data()), static_cast<QWidget*>(slider.data()),
                             static_cast<QWidget*>(errorBubble.data()), static_cast<QWidget*>(errorLine.data()),
                             static_cast<QWidget*>(nickRow.data()), static_cast<QWidget*>(statusRow.data()),
                             static_cast<QWidget*>(detailRow.data()), static_cast<QWidget*>(sizeRow.data()),
                             static_cast<QWidget*>(preview.data()), static_cast<QWidget*>(displayRow.data()) })
        delete widget;
    // The contact is deleted before the account it was built on.
    delete displayContact;
    displayContact = nullptr;
    delete displayAccount;
    displayAccount = nullptr;
}

void NyIdentityList::GoBack(int further)
{
    // Without a shown page, an identity or a nick editor there is nothing to check or save, so the
    // page simply leaves.
    if (!shown || !identity || !nickEdit) {
        NyTitleFooter_pageList::GoBack(further);
        return;
    }
    const QString nick = nickEdit->text();
    // A failed check shows the error and keeps the page open; nothing is saved.
    if (nick.isEmpty()) {
        showError(QStringLiteral("Please enter a nick."));
        return;
    }
    // The main identity's nick is no one else's; other identities may share one.
    NyGlobalUser* profile = identity->globalUser;
    NyMasterUser* main = profile ? profile->mainMasterUser : nullptr;
    // Example: with the main nick "Ana", another identity that types "ana" is refused, while two
    // other identities may both be "Bob".
    if (main && main != identity && nick.compare(main->getNick(), Qt::CaseInsensitive) == 0) {
        showError(nick + tr(" already taken by an identity."));
        return;
    }
    NyLog::instance()->trace("NyIdentityList - GoBack: saving\n");
    if (profile) {
        // The slider size is applied only here, and only when it differs from the stored height;
        // the same value is used for both dimensions.
        if (photoSize != identity->photoHeight)
            profile->setPhotoSize(photoSize, photoSize);
        profile->Save();
    } else {
        // An identity without a profile saves itself.
        identity->save();
    }
    identity->UpdateAllAccount();
    // Set before the base GoBack, so that DeletePage keeps the checked nick when the page is then
    // left.
    leavingChecked = true;
    NyTitleFooter_pageList::GoBack(further);
}

void NyIdentityList::showError(const QString& text)
{
    // The error can only be shown while its bubble and the General section exist.
    if (!errorBubble || !general)
        return;
    errorBubble->setText(NyHtmlSanitizer::clean(text), true);
    // Placed once, however often the check fails: inserted again where it
    // already stands, the section's layout would be asked for a place past
    // its end.
    if (general->content->boxLayout()->indexOf(errorBubble) < 0)
        general->insertWidget(2, errorBubble);
    errorBubble->show();
    // The nick row is highlighted with the error, since every check in GoBack concerns the nick.
    if (nickRow)
        nickRow->setHighlight(true);
}

void NyIdentityList::applyNick(const QString& text)
{
    // The profile's login is its address: an identity's nick never replaces it.
    if (identity)
        identity->setNick(text);
}

void NyIdentityList::onNickChanged(const QString& text)
{
    // Each keystroke reaches the identity at once, and the contact row then copies the new nick.
    applyNick(text);
    refreshPreviews();
}

void NyIdentityList::onStatusStringChanged(const QString& text)
{
    if (!identity)
        return;
    // The identity takes the text at once; refreshing copies it to the contact row.
    identity->setStatusString(text);
    refreshPreviews();
}

void NyIdentityList::onCurrentStatusChanged(int index)
{
    if (!identity)
        return;
    // The combo index is turned into a status by the client controller. The live status changes
    // only while the identity is connected, but the default status always changes.
    const Status chosen = NyClientController::getStatusFromIndex(index);
    if (identity->isConnected())
        identity->setStatus(chosen);
    identity->setDefaultStatus(chosen);
    refreshPreviews();
    // The message editor reloads the identity's status text after the change.
    if (statusEdit)
        statusEdit->setText(identity->getStatusString(false));
}

void NyIdentityList::setStatusIndex(Status value)
{
    if (!statusList)
        return;
    // Blocks onCurrentStatusChanged while the combo follows the model, so the status is not set
    // back on the identity.
    const QSignalBlocker quiet(statusList.data());
    statusList->setCurrentIndex(indexOfStatus(value));
}

void NyIdentityList::onUserStatusUpdate(Status value)
{
    // Runs for both the live and the default status update.
    setStatusIndex(value);
    refreshPreviews();
}

void NyIdentityList::onUserStatusStringUpdate(const QString& text)
{
    if (!identity || !statusEdit)
        return;
    // The editor shows the identity's getStatusString(true), then the received text goes through
    // the usual edit path.
    statusEdit->setText(identity->getStatusString(true));
    onStatusStringChanged(text);
}

void NyIdentityList::onUserPictureUpdate(const QString& path)
{
    // Both the message sample and the contact copy take the new picture.
    if (preview)
        preview->setPicture(path);
    if (displayContact)
        displayContact->setPicture(path);
}

void NyIdentityList::onPhotoChanged()
{
    // Each sub-page is owned here and reused; it is pointed at this identity before it is shown.
    photoPage->setIdentity(identity);
    Q_EMIT setPage(*photoPage);
}

void NyIdentityList::onThemeChange()
{
    themePage->setIdentity(identity);
    Q_EMIT setPage(*themePage);
}

void NyIdentityList::onColorChanged()
{
    colorPage->setIdentity(identity);
    Q_EMIT setPage(*colorPage);
}

void NyIdentityList::onFontChanged()
{
    if (!identity)
        return;
    // accepted stays false when the user cancels, and the identity's font is then left unchanged.
    bool accepted = false;
    const QFont font = NyDialogs::instance()->getFont(&accepted, identity->getFont());
    if (!accepted)
        return;
    identity->setFont(font);
    updateMessagePreview();
}

void NyIdentityList::onTextColorChange()
{
    if (!identity)
        return;
    const QColor colour = NyDialogs::instance()->getColor(identity->textColor);
    // An invalid colour means the dialog was cancelled.
    if (!colour.isValid())
        return;
    identity->setTextColor(colour);
    updateMessagePreview();
}

void NyIdentityList::onLanguageChanged(int index)
{
    // Ignores the -1 index of an emptied combo.
    if (index < 0)
        return;
    NyGlobalController::instance()->setLanguageIndex(index);
    if (identity && identity->globalUser)
        identity->globalUser->languageIndex = index;
    // Asks for this same page again; CreatePage then sees this page as previous and keeps the nick
    // saved earlier.
    Q_EMIT setPage(*this);
}

void NyIdentityList::onConfirm()
{
    // Confirm goes through the same check and save as going back.
    GoBack(0);
}

void NyIdentityList::onAttach()
{
    if (!identity || !identity->globalUser)
        return;
    // Toggles the profile flag; updateAttachItem applies it to the window and relabels the row.
    identity->globalUser->isAttached = !identity->globalUser->isAttached;
    updateAttachItem();
}

void NyIdentityList::onKeyPressed(QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Return)
        onConfirm();
}

void NyIdentityList::onPhotoSlider(int size)
{
    if (!identity)
        return;
    // The contact copy shows the identity's nick, status, status text and picture, and as its
    // login either the first account's login or, when there is no account, the identity's own.
    if (displayContact) {
        displayContact->setNick(identity->getNick());
        displayContact->setLogin(identity->accounts.isEmpty() ? identity->getLogin()
                                                              : identity->accounts.first()->getLogin());
        displayContact->setStatus(identity->getStatus());
        displayContact->setStatusString(identity->getStatusString(false));
        displayContact->setPicture(identity->getPicture());
    }
    // The level follows at once; the photo size itself waits for Confirm.
    identity->contactDetail = detailOfSize(size);
    // Kept for GoBack and for refreshPreviews, which call this again with the same size.
    photoSize = size;
    // The row takes the layout of that size: one line, nick over status, or
    // with the login as well.
    if (displayRow)
        displayRow->updateLayout(size);
}

void NyIdentityList::refreshPreviews()
{
    // Reuses the slider slot with the current size, which copies the identity's details to the
    // contact row without changing the size.
    onPhotoSlider(photoSize);
}

void NyIdentityList::updateMessagePreview()
{
    // A sample "Hello world" is formatted with the identity's message style and sanitised before
    // it is shown.
    if (preview && identity)
        preview->setText(NyHtmlSanitizer::clean(identity->formatMessage(tr("Hello world"))), true);
}

void NyIdentityList::fillStatusList()
{
    NyPainterController* painter = NyPainterController::instance();
    const QString names[] = { tr("Online"), tr("Away"), tr("Busy"), tr("Invisible") };
    // The names and listStatuses share their order, so row i gets the icon of listStatuses[i].
    for (int i = 0; i < 4; ++i) {
        statusList->addItem(names[i]);
        statusList->setItemIcon(i, QIcon(painter->statusPixmap(QRectF(0, 0, 16, 16), listStatuses[i])));
    }
    // The initial row follows the default status, not the live one.
    setStatusIndex(identity->defaultStatus);
}

void NyIdentityList::fillLanguageList()
{
    NyGlobalController* controller = NyGlobalController::instance();
    // One entry per language name, in the controller's order, so a row index is also the language
    // index passed to setLanguageIndex.
    for (const QString& name : std::as_const(controller->languageNames))
        languageList->addItem(name);
    const int active = controller->getLanguageIndex();
    // When the controller reports no active language, QComboBox keeps its first entry selected.
    if (active >= 0)
        languageList->setCurrentIndex(active);
}

void NyIdentityList::updateAttachItem()
{
    // With no identity or no profile, the interface counts as detached.
    NyGlobalUser* profile = identity ? identity->globalUser : nullptr;
    const bool attached = profile && profile->isAttached;
    // The controller is asked only when it exists, and only a NyConversationView window is
    // attached or detached.
    auto* window = NyConversationController::exists()
        ? qobject_cast<NyConversationView*>(NyConversationController::instance()->getConversationWindow())
        : nullptr;
    if (window) {
        if (attached)
            window->Attach();
        else
            window->Detach();
    }
    if (attachRow)
        attachRow->setText(attached ? tr("Detach interface") : tr("Attach interface"));
}
