/*
 * Declares the account page. Its state lives in public fields, and every widget of a showing is
 * held through a QPointer so that DeletePage and the slots can tell whether it still exists.
 */
#pragma once

#include "core/NyTypes.h"
#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>

class NyAdvancedList;
class NyExpandWidget;
class NyGlobalUser;
class NyItemWidget;
class NyMasterUser;
class NyMessageWidget;
class NyPictureWidget;
class NyStandardItemWidget;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QRegularExpressionValidator;

// The page that completes a profile (mode 0: the address and password of
// an existing account) or an identity (mode 1: its name), and keeps or
// deletes it when it is left backwards.
class NyEditUserList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyEditUserList(NyGlobalUser* profile);
    ~NyEditUserList() override;

    // The maximum length of both the address and the password field.
    static constexpr int fieldLimit = 200;

    NyGlobalUser* profile;
    // 0 edits a profile, 1 edits an identity; ChangeMode only stores any other value.
    int mode = 0;
    // Set only by a passing Confirm and reset by each CreatePage; keepOrDelete reads it.
    bool confirmed = false;
    // The Advanced section's expanded state, carried from one showing to the next.
    bool advancedOpen = false;
    // Owned: created by the constructor and deleted by the destructor.
    NyAdvancedList* advancedPage;
    QPointer<QRegularExpressionValidator> addressValidator;
    QPointer<NyPictureWidget> banner;
    QPointer<NyItemWidget> bannerLine;
    QPointer<QComboBox> serviceCombo;
    QPointer<NyStandardItemWidget> serviceRow;
    QPointer<QLineEdit> addressEdit;
    QPointer<NyStandardItemWidget> addressRow;
    QPointer<QLineEdit> passEdit;
    QPointer<NyStandardItemWidget> passRow;
    QPointer<NyMessageWidget> message;
    QPointer<NyItemWidget> messageLine;
    QPointer<NyExpandWidget> advancedSection;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onConfirmAccount();
    void onLoginChanged(const QString& text);
    void onPassChanged(const QString& text);
    void ChangeMode(int mode);
    void onServiceChanged(int index);
    void onKeyPressed(QKeyEvent* event);
    void onLanguageChanged();

private:
    bool check();
    void showError(const QString& text, NyStandardItemWidget* row);
    void keepOrDelete();
    NyMasterUser* lastIdentity() const;
};
