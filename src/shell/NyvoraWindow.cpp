#include "shell/NyvoraWindow.h"

#include "look/NyDisableWidget.h"

NyvoraWindow::NyvoraWindow(QWidget* parent)
    : QWidget(parent)
{
}

void NyvoraWindow::Enable()
{
    delete veil;
    veil = nullptr;
}

void NyvoraWindow::Disable()
{
    if (veil)
        return;
    veil = new NyDisableWidget(this);
    veil->raise();
    veil->move(1, 25);
    veil->resize(width() - 2, height() - 26);
    veil->show();
}
