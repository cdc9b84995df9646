/*
 * Holds a conversation with one login through one account. The constructor sets defaults, then
 * attachContact finds or creates the contact, copies its values and follows its user signals,
 * re-emitting each change as a conv...Updated signal. addMessage keeps the raw HTML in history and
 * a sanitized copy in shownMessages. The page view is made on first request by getPage and deleted
 * with the conversation. The contact is marked in conversation on attach and unmarked on
 * destruction.
 */
#include "model/NyConversation.h"

#include "conversations/NyConversationList.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"
#include "services/NyServiceInterpreter.h"

NyConversation::NyConversation(NyServiceInterpreter* owner, const QString& login)
    : account(owner)
{
    NyLog::instance()->trace("NyConversation - NyConversation ctor\n");
    identity = account ? account->getIdentity() : nullptr;
    name = login;
    Q_EMIT convNameUpdated(name);
    title = login;
    Q_EMIT convTitleUpdated(title);
    picture = QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png");
    Q_EMIT convPictureUpdated(picture);
    status = Offline;
    Q_EMIT convStatusUpdated(status);
    // The defaults above stay when there is no account, since attachContact then returns at once.
    attachContact(login);
}

NyConversation::~NyConversation()
{
    NyLog::instance()->trace("NyConversation - ~NyConversation\n");
    Q_EMIT convClosed(*this);
    history.clear();
    shownMessages.clear();
    delete page;
    page = nullptr;
    // contact is null after onCloseConversation, so a member who left is not touched here.
    if (contact)
        contact->setInConversation(false);
    disconnect();
}

NyConversationList* NyConversation::getPage()
{
    // The one place where the model makes a view: the page of this
    // conversation, which only keeps a pointer to it until it is shown.
    if (!page)
        page = new NyConversationList(this);
    return page;
}

void NyConversation::setSeen()
{
    seen = true;
}

NyContactUser* NyConversation::getContact() const
{
    return contact.data();
}

QString NyConversation::cutResource(const QString& login)
{
    const qsizetype slash = login.indexOf(QLatin1Char('/'));
    // Drops everything from the first slash: "ann@host/phone" gives "ann@host"; a login without a
    // slash is returned whole.
    return slash < 0 ? login : login.left(slash);
}

void NyConversation::attachContact(const QString& login)
{
    if (!account)
        return;
    // Chat members are matched by the full login, and only they are followed for deletion, which
    // closes the conversation. List contacts are found, or added, by the login without its
    // resource.
    contact = account->findChatUser(login);
    if (contact)
        connect(contact, &NyContactUser::contactUserDeleted, this, &NyConversation::onCloseConversation);
    if (!contact)
        contact = account->findContact(cutResource(login));
    if (!contact)
        contact = account->addContact(cutResource(login));

    name = contact->getLogin();
    Q_EMIT convNameUpdated(name);
    title = contact->getNick();
    Q_EMIT convTitleUpdated(title);
    status = contact->getStatus();
    Q_EMIT convStatusUpdated(status);
    picture = contact->getPicture();
    Q_EMIT convPictureUpdated(picture);

    connect(contact, &NyUser::userLoginUpdate, this, &NyConversation::onUserLoginUpdate);
    connect(contact, &NyUser::userNickUpdate, this, &NyConversation::onUserNickUpdate);
    connect(contact, &NyUser::userPictureUpdate, this, &NyConversation::onUserPictureUpdate);
    connect(contact, &NyUser::userStatusUpdate, this, &NyConversation::onUserStatusUpdate);

    // A contact of the list gets a bubble colour of its own, told apart
    // from the identity's when the palette allows it in eleven draws.
    if (contact->getContactType() == CONTACT_ACCOUNT) {
        const QColor own = getMasterUserColor();
        QColor drawn = NyStyle::instance()->getRandomColor();
        // At most ten redraws: the colour can still equal the identity's if the palette keeps
        // yielding it.
        for (int retry = 0; retry < 10 && drawn == own; ++retry)
            drawn = NyStyle::instance()->getRandomColor();
        contact->setColor(drawn);
    }
    contact->setInConversation(true);
}

void NyConversation::onUserLoginUpdate(const QString& login)
{
    name = login;
    Q_EMIT convNameUpdated(name);
}

void NyConversation::onUserNickUpdate(const QString& nick)
{
    title = nick;
    Q_EMIT convTitleUpdated(title);
}

void NyConversation::onUserPictureUpdate(const QString& path)
{
    picture = path;
    Q_EMIT convPictureUpdated(picture);
}

void NyConversation::onUserStatusUpdate(Status value)
{
    status = value;
    Q_EMIT convStatusUpdated(status);
}

void NyConversation::onCloseConversation()
{
    NyLog::instance()->trace("NyConversation - onCloseConversation\n");
    // The member is going: the conversation must not touch it any more,
    // whatever the account does with the request.
    NyContactUser* leaving = contact;
    // With contact null, the destructor skips setInConversation and addMessage stops recording
    // shown messages.
    contact = nullptr;
    if (leaving)
        leaving->disconnect(this);
    if (account)
        account->CloseConversation(name);
}

NySafeHtml NyConversation::addMessage(const QString&, const QString& html, convMessageType type, const QDateTime& sent)
{
    history.append(html);
    QString text = html;
    // Only received messages get the contact's markup and emit convTyping(false); other messages
    // are shown as given.
    if (type == CONV_MESSAGE_RECEIVED && contact) {
        text = NyMessageMarkup::applyTo(*contact, html);
        Q_EMIT convTyping(false);
    }
    // What is shown is reduced to the safe subset; the history keeps the
    // message as it came.
    const NySafeHtml shown = NyHtmlSanitizer::clean(text);
    // Without a contact the sanitized text is returned, but it is neither stored nor announced.
    if (!contact)
        return shown;
    shownMessages.append({ shown, type, sent.isValid() ? sent : QDateTime::currentDateTime() });
    // messageSent holds the send time only while convMessageAdded runs, for listeners called
    // during the emit, and is an invalid time otherwise. shownMessages falls back to the current
    // time when sent is invalid.
    messageSent = sent;
    Q_EMIT convMessageAdded(*contact, shown, type);
    messageSent = QDateTime();
    return shown;
}

void NyConversation::setInputText(const QString& text)
{
    if (text == inputText)
        return;
    inputText = text;
    Q_EMIT convMsgUpdated(inputText);
}

QColor NyConversation::getMasterUserColor() const
{
    return identity ? identity->getColor() : QColor();
}
