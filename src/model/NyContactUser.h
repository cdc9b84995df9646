#pragma once

#include "core/NyTypes.h"
#include "model/NyContactController.h"
#include "model/NyUser.h"

#include <QColor>

class NyMasterUser;
class NyServiceInterpreter;
class NyXmlReader;
class NyXmlWriter;

// Another person as one account sees it: a contact of the account's list, a
// member of a chat room joined through it, or a contact kept from the account
// file. Every kind but the stored one is listed by the contact registry.
class NyContactUser : public NyUser
{
    Q_OBJECT
public:
    NyContactUser(NyServiceInterpreter* account, contactType type);
    ~NyContactUser() override;

    void setStatus(Status status) override;
    void setPicture(const QString& path) override;

    void setBlocked(bool value);
    void setInList(bool value);
    void setInConversation(bool value);
    void setTextColor(const QColor& value);
    // The contact's look around a text, as its own messages carry it.
    QString formatMessage(const QString& text) const;

    // The identity that owns the contact's account; null without one.
    NyMasterUser* getMasterUser() const;
    // Opens the conversation with the contact through its account, marked
    // for selection, and shows it when it is open already.
    void openConversation();

    // The contact's record in its account's file.
    void writeXml(NyXmlWriter& writer) const;
    void readXml(NyXmlReader& reader);

    // A listed contact becomes a stored one and leaves the registry.
    void unregister();
    // The same for many contacts at once, as one removal from the registry:
    // the contacts of an account that closes.
    static void unregister(const QVector<NyContactUser*>& contacts);
    // A stored contact becomes listed again and enters the registry.
    void setContactType(contactType type);

    NyServiceInterpreter* getAccount() const { return account; }
    bool isBlocked() const { return blocked; }
    bool isInList() const { return inList; }
    contactType getContactType() const { return type; }
    bool isInConversation() const { return inConversation; }
    const QColor& getTextColor() const { return textColor; }

Q_SIGNALS:
    void contactUserDeleted(NyContactUser& contact);
    void contactUserBlocked(bool blocked);
    void contact_in_conversation(NyContactUser& contact);
    void contact_notIn_conversation(NyContactUser& contact);
    void contact_textUpdate(QColor color);
    void contactStatusUpdate(Status status, NyContactUser& contact);
    void contactPictureUpdate(QString path, NyContactUser& contact);

protected:
    void fieldChanged(Field field) override;

private:
    // Tells the registry, which passes the change on to the lists.
    void report(NyContactController::Change change);

    NyServiceInterpreter* account;
    bool blocked = false;
    bool inList = true;
    contactType type;
    bool inConversation = false;
    QColor textColor = Qt::black;
};
