#pragma once

#include "core/NyTypes.h"
#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class NyAdvancedList;
class NyAnimationWidget;
class NyButtonWidget;
class NyExpandItemWidget;
class NyExpandWidget;
class NyGlobalUser;
class NyItemWidget;
class NyMessageWidget;
class NyPictureWidget;
class NyServiceInterpreter;
class NyStandardItemWidget;
class NyTextWidget;
class QKeyEvent;
class QLineEdit;
class QRegularExpressionValidator;

// The page that creates a new XMPP account on its server (in-band
// registration) for a profile the start page has just added. The user types
// a login, a server and the password twice; "Register" adds the account to
// the profile's main identity and follows its state and the library's
// registration notices, within registerLimit milliseconds and with up to two
// repeated attempts. On success the page goes back past the start page; left
// backwards, it keeps the profile after a successful registration and
// deletes it otherwise.
class NyRegisterList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyRegisterList(NyGlobalUser* profile);
    ~NyRegisterList() override;

    static constexpr int fieldLimit = 200;
    static constexpr int defaultRegisterLimit = 20000;
    static constexpr unsigned int retryLimit = 2;

    // The server the form offers at first: the setting "register/defaultServer"
    // of nyData/nyConfig.ini, or a public server that accepts registrations.
    static QString defaultServer();

    // Guarded: the profile, and the account with its identity, can go
    // while the page waits to be deleted.
    QPointer<NyGlobalUser> profile;
    QString server;
    QString retypedPass;
    // Set when the library reports the account registered; cleared when
    // the page is built and when a registration ends without success, so
    // that a profile is kept only after a finished registration.
    bool registered = false;
    QPointer<NyServiceInterpreter> account;
    unsigned int retryCount = 0;
    QTimer registerTimer;
    int registerLimit = defaultRegisterLimit;
    bool advancedOpen = false;
    NyAdvancedList* advancedPage;

    QPointer<QRegularExpressionValidator> loginValidator;
    QPointer<QRegularExpressionValidator> serverValidator;
    QPointer<NyButtonWidget> leftButton;
    QPointer<NyButtonWidget> registerButton;
    QPointer<NyPictureWidget> banner;
    QPointer<NyItemWidget> bannerLine;
    QPointer<NyExpandItemWidget> accountHeader;
    QPointer<QLineEdit> loginEdit;
    QPointer<NyStandardItemWidget> loginRow;
    QPointer<QLineEdit> serverEdit;
    QPointer<NyStandardItemWidget> serverRow;
    QPointer<NyTextWidget> addressText;
    QPointer<NyStandardItemWidget> addressRow;
    QPointer<NyExpandItemWidget> passHeader;
    QPointer<QLineEdit> passEdit;
    QPointer<NyStandardItemWidget> passRow;
    QPointer<QLineEdit> rePassEdit;
    QPointer<NyStandardItemWidget> rePassRow;
    QPointer<NyMessageWidget> message;
    QPointer<NyItemWidget> messageLine;
    QPointer<NyExpandWidget> advancedSection;
    QPointer<NyTextWidget> statusTitle;
    QPointer<NyItemWidget> statusTitleLine;
    QPointer<NyAnimationWidget> animation;
    QPointer<NyItemWidget> animationLine;
    QPointer<NyTextWidget> statusText;
    QPointer<NyItemWidget> statusLine;

    bool checkParameter();
    void updateAddress();
    void stopRegistration();
    void showError(const QString& text);

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onRegisterAccount();
    void onCancelAccount();
    void onLoginChanged(const QString& text);
    void onServerChanged(const QString& text);
    void onPassChanged(const QString& text);
    void onRePassChanged(const QString& text);
    void onKeyPressed(QKeyEvent* event);
    void onServiceStatusUpdated(serviceStatus state);
    void onServiceNotified(serviceNotify notice, const QString& text);
    void onLanguageChanged();
    void onRegisterTimeout();

private:
    void showForm(bool on);
    void listenToHost(bool on);
    void dropAccountSignals();
    void succeed();
};
