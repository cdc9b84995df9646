/*
 * Fills the About page. CreatePage asks the service controller for a separate XMPP account on the
 * profile's main identity, adds the banner and three collapsible sections each holding a contact
 * view, then turns each entry of the credits table into a contact of that account in the matching
 * view. As each view's model reports a new row, styleRow unregisters the contact, sizes its
 * picture and wires double clicks to onContactClicked, which opens the address kept in
 * webAddresses. DeletePage disconnects the models, schedules the widgets and the account for
 * deletion and clears every pointer and the address table, so CreatePage can run again.
 */
#include "settings/NyAboutList.h"

#include "core/NyConfigFile.h"
#include "core/NyLog.h"
#include "core/NyUrlOpener.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "shell/NyQuickViewController.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

#include <QSettings>
#include <QUrl>

namespace {

// Picture names in the table are relative to this folder; an empty name gives the row no picture.
const QString teamFolder = QStringLiteral("nyData/nyPictures/nyTeam/");

enum CreditSection { Coder, Retired, Thanks };

// The credits of the product, in the order they are added; within a
// section the rows come out in name order. The key names the setting that
// may replace the web address.
struct Credit {
    CreditSection section;
    // An empty key means no setting is read and the address in web is used as it stands.
    const char* key;
    // For the coder section this becomes the login; for the other sections it is the shown nick.
    const char* name;
    const char* picture;
    // Only marked for translation here; tr translates it when the page is built, and an empty
    // label gives no status line.
    const char* label;
    // An empty address, after any setting is applied, leaves the row without a link.
    const char* web;
};

const Credit credits[] = {
    { Coder, "coder", "camille.roux@nyvora.example", "camille.png", QT_TRANSLATE_NOOP("NyAboutList", "Code and pictures"),
      "https://nyvora.example/" },
    { Retired, "", "Léa Fontaine", "lea.png", "", "" },
    { Retired, "", "Hugo Marchal", "hugo.png", "", "" },
    { Thanks, "qt", "Qt", "qt.png", QT_TRANSLATE_NOOP("NyAboutList", "The widgets under every page"),
      "https://www.qt.io/" },
    { Thanks, "libpurple", "libpurple", "libpurple.png", QT_TRANSLATE_NOOP("NyAboutList", "The messaging library"),
      "https://pidgin.im/" },
    { Thanks, "libsodium", "libsodium", "libsodium.png", QT_TRANSLATE_NOOP("NyAboutList", "Sealed passwords"),
      "https://libsodium.org/" },
    { Thanks, "xmpp", "XMPP Standards Foundation", "xmpp.png", QT_TRANSLATE_NOOP("NyAboutList", "The protocol"),
      "https://xmpp.org/" },
    { Thanks, "prosody", "Prosody", "prosody.png", QT_TRANSLATE_NOOP("NyAboutList", "The server of our tests"),
      "https://prosody.im/" },
    { Thanks, "slixmpp", "slixmpp", "slixmpp.png", QT_TRANSLATE_NOOP("NyAboutList", "The other side of our tests"),
      "https://slixmpp.readthedocs.io/" },
    { Thanks, "debian", "Debian", "debian.png", QT_TRANSLATE_NOOP("NyAboutList", "Every package we build on"),
      "https://www.debian.org/" },
    { Thanks, "", "Translators", "translators.png", "", "" },
    { Thanks, "", "Testers", "", "", "" },
};

NyExpandWidget* makeSection(const QString& title)
{
    return new NyExpandWidget(title, QString());
}

}

NyAboutList::NyAboutList(NyGlobalUser* profile)
    : globalUser(profile)
{
}

NyAboutList::~NyAboutList()
{
    // There is nothing to tear down unless the page is shown; the qualified call names this
    // class's own teardown.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyAboutList::DeletePage(nullptr);
    }
}

QString NyAboutList::creditAddress(const QString& key, const QString& builtIn)
{
    // Example: with the key "qt", a setting about/qt of " x " gives "x", an empty setting gives an
    // empty address, and no setting gives the table's address.
    if (key.isEmpty())
        return builtIn;
    const QSettings settings(NyConfigFile::path(), QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("about/") + key);
    // An address set to nothing takes the credit's link away.
    return value.isValid() ? value.toString().trimmed() : builtIn;
}

void NyAboutList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("About"));
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyAboutList - CreatePage\n");

    // Without a profile no account is made, and the sections are added but stay empty.
    account = globalUser ? NyServiceController::instance()->CreateService(OrvaneInterpreter::typeName(),
                                                                          globalUser->mainMasterUser)
                         : nullptr;

    banner = new NyPictureWidget(QStringLiteral("nyData/nyLogo/bannerNyvora.png"), QSize(0, 0));
    bannerLine = new NyItemWidget;
    bannerLine->addWidget(banner, 0);
    Q_EMIT addWidget(*bannerLine, 0, Qt::Alignment());

    coders = makeSection(tr("Coder(s)"));
    Q_EMIT addWidget(*coders, 0, Qt::Alignment());
    retired = makeSection(tr("Retired developpers"));
    Q_EMIT addWidget(*retired, 0, Qt::Alignment());
    thanks = makeSection(tr("Thanks"));
    Q_EMIT addWidget(*thanks, 0, Qt::Alignment());

    // Hovering is optional; every view gets null when no quick-view controller exists.
    NyDynamicInterface* hover =
        NyQuickViewController::exists() ? NyQuickViewController::instance()->getDynamicInterface() : nullptr;
    coderList = new NyContactView_widget;
    retiredList = new NyContactView_widget;
    thanksList = new NyContactView_widget;
    for (NyContactView_widget* view : { coderList.data(), retiredList.data(), thanksList.data() })
        view->model.dynamicInterface = hover;
    // Retired rows are styled by onThanksAdded, like the thanks rows; only coder rows get the
    // larger picture.
    connect(&coderList->model, &NyContactModel::contactAdded, this, &NyAboutList::onCoderAdded);
    connect(&retiredList->model, &NyContactModel::contactAdded, this, &NyAboutList::onThanksAdded);
    connect(&thanksList->model, &NyContactModel::contactAdded, this, &NyAboutList::onThanksAdded);
    coders->addWidget(coderList);
    retired->addWidget(retiredList);
    thanks->addWidget(thanksList);

    // The sections and views exist even without an account, so DeletePage finds the same widgets
    // either way.
    if (!account)
        return;
    for (const Credit& credit : credits) {
        const QString name = QString::fromUtf8(credit.name);
        // Testing the first character checks for an empty C string without building a QString.
        const QString picture = *credit.picture ? teamFolder + QLatin1String(credit.picture) : QString();
        const QString label = *credit.label ? tr(credit.label) : QString();
        // Keys and addresses are read as Latin-1, while names are read as UTF-8 because they may
        // hold accented letters.
        const QString web = creditAddress(QLatin1String(credit.key), QLatin1String(credit.web));
        switch (credit.section) {
        case Coder:
            addCoder(name, picture, label, web);
            break;
        case Retired:
            addRetired(name, picture, label, web);
            break;
        case Thanks:
            addThanks(name, picture, label, web);
            break;
        }
    }
}

NyContactUser* NyAboutList::addCredit(NyContactView_widget* view, const QString& picture, const QString& label,
                                      const QString& web)
{
    // Returns null without an account or a view, so the add methods do nothing outside a showing.
    if (!account || !view)
        return nullptr;
    // Registered at once: the list places only contacts the registry knows.
    auto* contact = new NyContactUser(account, CONTACT_ACCOUNT);
    contact->setStatusString(label);
    if (!picture.isEmpty())
        contact->setPicture(picture);
    // Only credits with an address get an entry, so a double click on the others finds nothing and
    // does nothing.
    if (!web.isEmpty())
        webAddresses.insert(contact, web);
    return contact;
}

void NyAboutList::addCoder(const QString& login, const QString& picture, const QString& label, const QString& web)
{
    NyContactUser* contact = addCredit(coderList, picture, label, web);
    if (!contact)
        return;
    // The login is set first because the nick is then taken from getLoginName.
    contact->setLogin(login);
    contact->setNick(contact->getLoginName());
    coderList->model.AddContact(contact, true);
}

void NyAboutList::addRetired(const QString& name, const QString& picture, const QString& label, const QString& web)
{
    NyContactUser* contact = addCredit(retiredList, picture, label, web);
    if (!contact)
        return;
    contact->setNick(name);
    retiredList->model.AddContact(contact, true);
}

void NyAboutList::addThanks(const QString& name, const QString& picture, const QString& label, const QString& web)
{
    NyContactUser* contact = addCredit(thanksList, picture, label, web);
    if (!contact)
        return;
    contact->setNick(name);
    thanksList->model.AddContact(contact, true);
}

void NyAboutList::styleRow(NyContactItem& item, int pictureSide, int mode)
{
    // A credit is no contact of the user: it leaves the search and the
    // contact flow as soon as its row exists.
    if (NyContactUser* contact = item.getContact())
        contact->unregister();
    // Coder rows use 48-pixel squares and the other rows 32-pixel squares, with display modes 2
    // and 1 respectively.
    item.setPictureSize(QSize(pictureSide, pictureSide));
    item.setDisplayMode(mode);
    // These two flags keep the row from offering a menu or opening a conversation.
    item.noMoreButton = true;
    item.noConversation = true;
    // UniqueConnection keeps a row styled twice from opening the address twice on a single double
    // click.
    connect(&item, &NyContactItem::contactDoubleClicked, this, &NyAboutList::onContactClicked, Qt::UniqueConnection);
}

void NyAboutList::onCoderAdded(NyContactItem& item)
{
    styleRow(item, 48, 2);
}

void NyAboutList::onThanksAdded(NyContactItem& item)
{
    styleRow(item, 32, 1);
}

void NyAboutList::onContactClicked(NyContactUser& contact)
{
    // A contact missing from the table gives an empty string, which covers credits without an
    // address and contacts of an earlier showing.
    const QString web = webAddresses.value(&contact);
    if (web.isEmpty())
        return;
    NyUrlOpener::open(QUrl(web));
}

void NyAboutList::DeletePage(NyPageList* next)
{
    // The shown flag is read before the base teardown runs, and the cleanup below happens only if
    // the page was shown on entry.
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyAboutList - DeletePage\n");
    // Disconnecting first stops late contactAdded signals from styling rows of views that are
    // being deleted.
    for (NyContactView_widget* view : { coderList.data(), retiredList.data(), thanksList.data() })
        if (view)
            disconnect(&view->model, nullptr, this, nullptr);
    for (QWidget* widget : { static_cast<QWidget*>(banner.data()), static_cast<QWidget*>(bannerLine.data()) }) {
        if (!widget)
            continue;
        widget->hide();
        widget->deleteLater();
    }
    for (NyExpandWidget* section : { coders.data(), retired.data(), thanks.data() })
        if (section)
            section->clear();
    for (QWidget* widget : { static_cast<QWidget*>(coderList.data()), static_cast<QWidget*>(retiredList.data()),
                             static_cast<QWidget*>(thanksList.data()), static_cast<QWidget*>(coders.data()),
                             static_cast<QWidget*>(retired.data()), static_cast<QWidget*>(thanks.data()) }) {
        if (!widget)
            continue;
        widget->hide();
        widget->deleteLater();
    }
    // The credits go with their account.
    if (account)
        account->deleteLater();
    // Every pointer is nulled, so the accessors report null between showings and the next
    // CreatePage starts fresh.
    account = nullptr;
    banner = nullptr;
    bannerLine = nullptr;
    coders = nullptr;
    retired = nullptr;
    thanks = nullptr;
    coderList = nullptr;
    retiredList = nullptr;
    thanksList = nullptr;
    // Entries keyed by this showing's contacts are dropped, so webAddress answers empty for them
    // afterwards.
    webAddresses.clear();
}
