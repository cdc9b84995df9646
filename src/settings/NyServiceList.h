#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>

class NyItemWidget;
class NyMasterUser;
class NyMessageWidget;
class NyPictureWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;
class QKeyEvent;
class QLineEdit;
class QRegularExpressionValidator;

// The form on which the login and the password of one account are typed:
// mode 0 for a new account, mode 1 to edit one. The account's fate is
// decided when the page is left, whatever way it is left.
class NyServiceList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    NyServiceList(NyMasterUser* identity, NyServiceInterpreter* account, int mode);
    ~NyServiceList() override;

    // Longest login or password the form takes.
    static constexpr int fieldLimit = 200;

    int mode;
    NyServiceInterpreter* account;
    NyMasterUser* identity;
    QPointer<NyMessageWidget> message;
    QPointer<NyItemWidget> messageLine;
    bool confirmed = false;
    QPointer<QLineEdit> loginEdit;
    QPointer<QLineEdit> passwordEdit;
    QPointer<NyPictureWidget> banner;
    QPointer<NyStandardItemWidget> bannerRow;
    QPointer<NyStandardItemWidget> loginRow;
    QPointer<NyStandardItemWidget> passwordRow;
    QPointer<QRegularExpressionValidator> loginValidator;

    virtual void UpdateFields();
    virtual bool CheckParameters();
    virtual void ApplyAccount();

    // What an account login may hold: an address whose local part has no
    // blank and none of "&'/:<>@, then an at-sign and a domain.
    static QString loginPattern();
    // Its two parts: the local part, and the domain (letters, digits, "-"
    // and ".").
    static QString localPartPattern();
    static QString domainPattern();

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onConfirmService();
    void onKeyPressed(QKeyEvent* event);

private:
    void showError(const QString& text, NyStandardItemWidget* row);
};
