#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>
#include <QVector>

class NyButtonWidget;
class NyContactUser;
class NyContactWidget;
class NyExpandItemWidget;
class NyGlobalUser;
class NyItemWidget;
class NyMessageWidget;
class NyServiceInterpreter;
class NySettableLineWidget;
class NyStandardItemWidget;
class QComboBox;
class QLineEdit;

// The "+ conversation" row under the conversations. Its button opens a form
// in its place: which account ("Anyone" or one of the connected ones), the
// login, an error line, up to five contacts that match the typed text, and
// "Cancel"/"Start". Starting (or Return) opens the conversation with the
// typed address on the chosen account; clicking a suggested contact opens
// the conversation with it and leaves the form open.
class NyStartConv_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyStartConv_widget(NyGlobalUser* globalUser, QWidget* parent = nullptr);
    ~NyStartConv_widget() override;

    void populateServiceCombo();
    void populateContact(const QString& text);
    void clearContacts();
    bool checkParameter();
    // The account the current entry stands for; null when none is connected.
    NyServiceInterpreter* chosenAccount() const;

    bool isOpen() const { return accountBox != nullptr; }
    NyButtonWidget* getButton() const { return button; }
    NyButtonWidget* getCancelButton() const { return cancelButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    QComboBox* getAccountBox() const { return accountBox; }
    QLineEdit* getLoginEdit() const { return loginEdit; }
    NyItemWidget* getErrorRow() const { return errorRow; }
    NyMessageWidget* getErrorMessage() const { return errorMessage; }
    // The text of the error line (empty while none was shown).
    QString getErrorText() const { return errorText; }
    NyStandardItemWidget* getLoginRow() const { return loginRow; }
    const QVector<NyContactWidget*>& getSuggestions() const { return suggestions; }

    static constexpr int maxLoginLength = 200;
    static constexpr int maxSuggestions = 5;

public Q_SLOTS:
    // Words the form again in the language now, open or closed.
    void onLanguageChanged();
    void onStartConv();
    void onReset();
    void onConfirm();
    void onServiceUpdate();
    void onServiceChanged(int index);
    void onTextChanged(const QString& text);
    void onContactClicked(NyContactWidget& row);
    void onContactDeleted(NyContactUser& contact);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildClosedRow();
    void showError(const QString& text);
    void rebuildSuggestions();

    NyButtonWidget* button = nullptr;
    NyExpandItemWidget* header = nullptr;
    NyButtonWidget* closeButton = nullptr;
    QComboBox* accountBox = nullptr;
    NyStandardItemWidget* whoRow = nullptr;
    QLineEdit* loginEdit = nullptr;
    NyStandardItemWidget* loginRow = nullptr;
    NyMessageWidget* errorMessage = nullptr;
    NyItemWidget* errorRow = nullptr;
    NyButtonWidget* cancelButton = nullptr;
    NySettableLineWidget* buttonLine = nullptr;
    NyGlobalUser* globalUser;
    QVector<NyContactWidget*> suggestions;
    QVector<NyServiceInterpreter*> accounts;
    // The connected accounts in the order of their entries (entry k is the k-th).
    QVector<QPointer<NyServiceInterpreter>> entryAccounts;
    // A contact that announced its deletion and must not be suggested again.
    const NyContactUser* leaving = nullptr;
    QString errorText;
};
