#pragma once

#include "shell/NyvoraWindow.h"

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
};
