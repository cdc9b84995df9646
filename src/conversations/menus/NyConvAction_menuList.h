#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyConversation;
class NySeparatorWidget;
class NyStandardItemWidget;

// The menu of one conversation, about its partner: add it to the account's
// list while it is not there, block or unblock it, take its picture as the
// identity's own, and close the conversation. The items are built anew at
// every showing from the partner's state then; each closes the menu before
// it acts.
class NyConvAction_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyConvAction_menuList(NyConversation* conversation);
    ~NyConvAction_menuList() override;

    NyConversation* getConversation() const { return conversation.data(); }
    // The items of the current showing; null while the menu is not shown,
    // and "Add contact" also for a partner on the list.
    NyStandardItemWidget* getAddItem() const;
    NyStandardItemWidget* getBlockItem() const;
    NyStandardItemWidget* getPictureItem() const;
    NyStandardItemWidget* getCloseItem() const;
    NySeparatorWidget* getSeparator() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddContact();
    void onCloseConversation();
    void onBlockContact();
    void onChangePicture();

private:
    NyStandardItemWidget* addItemFor(const QString& text, const QString& icon,
                                     void (NyConvAction_menuList::*slot)());
    void dropItem(QPointer<NyStandardItemWidget>& item);

    QPointer<NyStandardItemWidget> addItem;
    QPointer<NyStandardItemWidget> blockItem;
    QPointer<NyStandardItemWidget> pictureItem;
    QPointer<NyStandardItemWidget> closeItem;
    QPointer<NySeparatorWidget> separator;
    // Not owned.
    QPointer<NyConversation> conversation;
    // What the block item offered when the menu was built: true for "Block contact".
    bool blockOffered = true;
};
