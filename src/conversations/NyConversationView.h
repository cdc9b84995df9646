#pragma once

#include "shell/NyvoraWindow.h"

#include <QPointer>

class NyConversation;

// The conversation window of a logged-in profile.
class NyConversationView : public NyvoraWindow
{
    Q_OBJECT
public:
    explicit NyConversationView(QWidget* parent = nullptr);

    // Docked in the main window or on its own, as the profile says.
    void showByPreference();
    void HideAll();
    // Draws the user's eye to a new message: a hidden window comes back
    // minimised, then the taskbar entry is alerted for alertTime ms.
    void alert();

    static constexpr int alertTime = 5000;

    // The conversation whose page the window shows, or null.
    NyConversation* shownConversation() const;

public Q_SLOTS:
    // A new conversation's page takes the window's place of the last one.
    void onConversationAdded(NyConversation& conversation);

private:
    QPointer<NyConversation> shown;
    QPointer<QWidget> shownWidget;
};
