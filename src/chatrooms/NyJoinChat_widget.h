#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

class NyButtonWidget;
class NyExpandItemWidget;
class NyGlobalUser;
class NySettableLineWidget;

// The form that joins a chat room of the profile's accounts. Closed, it is a
// "+ chat" row; open, it shows its title row with a close button "x" and a
// button row. Closing it emits reseted().
class NyJoinChat_widget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyJoinChat_widget(NyGlobalUser* profile, bool openAtOnce, QWidget* parent = nullptr);
    ~NyJoinChat_widget() override;

    // Opens the form; nothing when the profile has no XMPP account.
    void JoinChat();

    bool isOpen() const { return titleRow != nullptr; }
    // Null while the form is closed.
    NyExpandItemWidget* getTitleRow() const { return titleRow; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyButtonWidget* getCancelButton() const { return cancelButton; }
    NyButtonWidget* getJoinChatButton() const { return joinChatButton; }

Q_SIGNALS:
    void reseted();

public Q_SLOTS:
    void onJoinChat();
    void onReset();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showClosedRow();
    void dropClosedRow();

    NyGlobalUser* profile;
    NyButtonWidget* joinChatButton = nullptr;
    NySettableLineWidget* joinChatRow = nullptr;
    NyExpandItemWidget* titleRow = nullptr;
    NyButtonWidget* closeButton = nullptr;
    NySettableLineWidget* buttonRow = nullptr;
    NyButtonWidget* cancelButton = nullptr;
};
