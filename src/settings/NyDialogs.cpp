/*
 * Keeps one replaceable dialog layer. installed() holds a function-local pointer to the installed
 * NyDialogs, and instance() falls back to a static default whose methods call Qt's static modal
 * dialogs with no parent.
 */
#include "settings/NyDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace {

NyDialogs*& installed()
{
    static NyDialogs* dialogs = nullptr;
    return dialogs;
}

}

NyDialogs::NyDialogs() = default;

NyDialogs::~NyDialogs()
{
    // The slot is cleared only while it still points here, so destroying an older layer leaves a
    // newer one installed.
    if (installed() == this)
        installed() = nullptr;
}

NyDialogs* NyDialogs::instance()
{
    static NyDialogs qtDialogs;
    return installed() ? installed() : &qtDialogs;
}

void NyDialogs::install(NyDialogs* dialogs)
{
    installed() = dialogs;
}

QString NyDialogs::getOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

QColor NyDialogs::getColor(const QColor& initial)
{
    return QColorDialog::getColor(initial, nullptr);
}

QFont NyDialogs::getFont(bool* ok, const QFont& initial)
{
    return QFontDialog::getFont(ok, initial, nullptr);
}

void NyDialogs::showMessage(const QString& title, const QString& text)
{
    QMessageBox::warning(nullptr, title, text);
}
