#include "shell/NyvoraWindow.h"

NyvoraWindow::NyvoraWindow(QWidget* parent)
    : QWidget(parent)
{
}

void NyvoraWindow::Enable()
{
    setEnabled(true);
}

void NyvoraWindow::Disable()
{
    setEnabled(false);
}
