/*
 * Gives out a process-wide attention object: the installed replacement if there is one, else a
 * built-in one that calls Qt directly.
 */
#include "shell/NyWindowAttention.h"

#include <QApplication>
#include <QWidget>

namespace {

NyWindowAttention* installed = nullptr;

}

NyWindowAttention::~NyWindowAttention()
{
    // Destroying the installed object falls back to Qt's, so instance() does not return a
    // destroyed object.
    if (installed == this)
        installed = nullptr;
}

void NyWindowAttention::activate(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

void NyWindowAttention::alert(QWidget* window, int milliseconds)
{
    // Sets the urgency hint on X11; the window manager draws it.
    QApplication::alert(window, milliseconds);
}

NyWindowAttention* NyWindowAttention::instance()
{
    // Built on first use and kept until exit.
    static NyWindowAttention qtAttention;
    return installed ? installed : &qtAttention;
}

void NyWindowAttention::install(NyWindowAttention* attention)
{
    installed = attention;
}
