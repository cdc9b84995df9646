#pragma once

class QWidget;

// How a window asks for the user's eye: brought to the front and activated,
// or marked urgent in the taskbar for a while. The program uses Qt's own
// calls; a replacement can be installed (a test counts the calls).
class NyWindowAttention
{
public:
    virtual ~NyWindowAttention();

    virtual void activate(QWidget* window);
    virtual void alert(QWidget* window, int milliseconds);

    // The one in use: the installed one, else Qt's.
    static NyWindowAttention* instance();
    // Null goes back to Qt's. Not owned.
    static void install(NyWindowAttention* attention);
};
