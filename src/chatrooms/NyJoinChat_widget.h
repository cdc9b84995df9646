#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>
#include <QVector>

class NyButtonWidget;
class NyChatList_widget;
class NyExpandItemWidget;
class NyExpandWidget;
class NyGlobalUser;
class NyItemWidget;
class NyMessageWidget;
class NyServiceInterpreter;
class NySettableLineWidget;
class NyStandardItemWidget;
class NyTextWidget;
class QComboBox;
class QLineEdit;
class QValidator;

// The form that joins a chat room of the profile's accounts by its name.
// Closed, it is a "+ chat" row; open, it offers the connected XMPP accounts
// ("Anyone" joins through the first), the room, the conference server with
// a preview of the full name, an optional password and, while a room name is
// typed, up to five matching saved rooms. A join, "Cancel" or "x" close it
// again and emit reseted(). Joining saves nothing.
class NyJoinChat_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyJoinChat_widget(NyGlobalUser* profile, bool openAtOnce, QWidget* parent = nullptr);
    ~NyJoinChat_widget() override;

    // Opens the form; nothing when the profile has no XMPP account.
    void JoinChat();
    // The check of the typed room and server; shows what is wrong.
    bool checkParameter();
    void populateServiceCombo();
    void populateServerCombo(NyServiceInterpreter* account);
    // The server list opens as wide as its longest name.
    void fitServerList();
    void populateChat(const QString& text);
    void clearChats();
    void updateAddress();

    bool isOpen() const { return titleRow != nullptr; }
    const QVector<NyServiceInterpreter*>& getAccountList() const { return accountList; }
    const QVector<NyChatList_widget*>& getSuggestions() const { return suggestions; }
    // "+ chat"; null while the form is open.
    NyButtonWidget* getJoinChatButton() const { return joinChatButton; }
    // The open form's widgets; null while the form is closed.
    NyExpandItemWidget* getTitleRow() const { return titleRow; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    QComboBox* getServiceCombo() const { return serviceCombo; }
    NyStandardItemWidget* getRoomRow() const { return roomRow; }
    QLineEdit* getRoomEdit() const { return roomEdit; }
    NyStandardItemWidget* getServerRow() const { return serverRow; }
    QComboBox* getServerCombo() const { return serverCombo; }
    NyStandardItemWidget* getAddressRow() const { return addressRow; }
    NyTextWidget* getAddressText() const { return addressText; }
    NyItemWidget* getErrorLine() const { return errorLine; }
    NyMessageWidget* getMessage() const { return message; }
    NyExpandWidget* getMoreSection() const { return moreSection; }
    QLineEdit* getPassEdit() const { return passEdit; }
    NyButtonWidget* getCancelButton() const { return cancelButton; }
    NyButtonWidget* getJoinButton() const { return joinButton; }

    // Room and server text: what no XMPP address can hold is refused.
    static bool isValidRoom(const QString& room);
    static bool isValidServer(const QString& server);

    static constexpr int fieldLimit = 200;
    static constexpr int suggestionLimit = 5;

Q_SIGNALS:
    void reseted();

public Q_SLOTS:
    // Words the form again in the language now, open or closed.
    void onLanguageChanged();
    void onJoinChat();
    void onReset();
    void onConfirm();
    void onServiceUpdate();
    void onServiceChanged(int index);
    void onTextChanged(const QString& text);
    void onServerChanged(const QString& text);
    void onChatDeleted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showClosedRow();
    void dropClosedRow();
    void showError(const QString& text, NyStandardItemWidget* row);
    QString roomText() const;
    QString serverText() const;

    NyGlobalUser* profile;
    QVector<NyServiceInterpreter*> accountList;
    QVector<NyChatList_widget*> suggestions;
    QPointer<QValidator> roomValidator;
    QPointer<QValidator> serverValidator;

    NyButtonWidget* joinChatButton = nullptr;
    NySettableLineWidget* joinChatRow = nullptr;

    NyExpandItemWidget* titleRow = nullptr;
    NyButtonWidget* closeButton = nullptr;
    QComboBox* serviceCombo = nullptr;
    NyStandardItemWidget* whoRow = nullptr;
    QLineEdit* roomEdit = nullptr;
    NyStandardItemWidget* roomRow = nullptr;
    QComboBox* serverCombo = nullptr;
    NyStandardItemWidget* serverRow = nullptr;
    NyTextWidget* addressText = nullptr;
    NyStandardItemWidget* addressRow = nullptr;
    NyMessageWidget* message = nullptr;
    NyItemWidget* errorLine = nullptr;
    NyExpandWidget* moreSection = nullptr;
    QLineEdit* passEdit = nullptr;
    NyStandardItemWidget* passRow = nullptr;
    NyButtonWidget* cancelButton = nullptr;
    NyButtonWidget* joinButton = nullptr;
    NySettableLineWidget* buttonRow = nullptr;
};
