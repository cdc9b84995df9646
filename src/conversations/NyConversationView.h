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
};
