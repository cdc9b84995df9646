#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QTimer>
#include <QVector>

class NyAccountList;
class NyConfirmList;
class NyContactMasterWidget;
class NyGlobalUser;
class NyMasterUser;
class NyUserWidget;

// The start page: the saved profiles, one row each. Hovering a row previews
// the profile in the main window; leaving every row brings the placeholder
// "Who ?" back after 100 ms. A click logs the profile in; its menu deletes it
// after a confirmation.
class NyHomeList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    NyHomeList();
    ~NyHomeList() override;

    // Opens the profile creation page; noBack keeps it from leading back.
    void AddAccount(bool noBack);
    void clearMasterUserList();

    QVector<NyContactMasterWidget*> masterUserRows;
    NyAccountList* accountList;
    NyConfirmList* deleteConfirm;
    QTimer restoreTimer;
    bool accountBackBlocked = false;

    static const int restoreDelay = 100;

Q_SIGNALS:
    void globalUserClicked(NyGlobalUser& profile);

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddAccount();
    void onContactMasterEntered(NyContactMasterWidget& row);
    void onUserLeft(NyUserWidget& row);
    void onContactExited();
    void onContactMasterClicked(NyContactMasterWidget& row);
    void onContactDeleteClicked(NyContactMasterWidget& row);
    void onConfirmDeleteClicked(uint answer);
    void onLanguageChanged();

private:
    // Gives the placeholder identity its "Who ?" texts in the current language.
    void namePlaceholder(NyMasterUser* placeholder);
    bool placeholderNamed = false;
};
