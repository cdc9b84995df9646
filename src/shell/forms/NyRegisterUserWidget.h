#pragma once

#include "widgets/controls/NyItemWidget.h"

#include <QStringList>

class NyButtonWidget;
class NySettableColumnWidget;
class NySettableLineWidget;
class NyTextWidget;
class QTextEdit;

// The small form in which the user types one or several logins to add: a
// title, a text box, "Ok", "Cancel" and a close button. It cuts the text
// into lower-case logins at spaces, ";" and line ends and emits one
// userRegister per login, in text order, then userRegisterConfirm.
//
// Its users that add contacts switch the address check on: then only full
// addresses (name, "@", server) are emitted; when some entries lack their
// server part, the box keeps just those entries, the form says which they
// are, userRegisterRefused carries them and no confirmation follows.
class NyRegisterUserWidget : public NyItemWidget
{
    Q_OBJECT
public:
    explicit NyRegisterUserWidget(QWidget* parent = nullptr);
    ~NyRegisterUserWidget() override;

    // The logins of a text, in order: lower-cased, cut at space, ";" and line ends.
    static QStringList cutLogins(const QString& text);
    // A name, one "@" and a server name: what a contact's address needs.
    static bool isFullAddress(const QString& login);

    void setAddressCheck(bool on) { addressCheck = on; }
    bool isAddressChecked() const { return addressCheck; }

    NyTextWidget* getTitleText() const { return titleText; }
    QTextEdit* getTextBox() const { return textBox; }
    NyButtonWidget* getOkButton() const { return okButton; }
    NyButtonWidget* getCancelButton() const { return cancelButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    // The line that names the entries without a server part; hidden otherwise.
    NyTextWidget* getErrorText() const { return errorText; }

Q_SIGNALS:
    void userRegister(const QString& login);
    void userRegisterCancel();
    void userRegisterConfirm();
    void userRegisterRefused(const QStringList& logins);

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();

private:
    NySettableColumnWidget* column;
    NySettableLineWidget* titleLine;
    NyTextWidget* titleText;
    QTextEdit* textBox;
    NySettableLineWidget* buttonLine;
    NyButtonWidget* okButton;
    NyButtonWidget* cancelButton;
    NyButtonWidget* closeButton;
    NyTextWidget* errorText;
    bool addressCheck = false;
};
