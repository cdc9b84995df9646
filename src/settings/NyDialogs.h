#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The few standard dialogs the settings pages open: choose a file, a font or
// a colour, and tell the user why something was refused. This class opens
// Qt's own modal dialogs; the pages reach it through instance(), so a test
// can put a scripted layer in its place with install() and answer without
// a person in front of the screen.
class NyDialogs
{
public:
    NyDialogs();
    virtual ~NyDialogs();

    NyDialogs(const NyDialogs&) = delete;
    NyDialogs& operator=(const NyDialogs&) = delete;

    // The layer in use: the installed one, else Qt's dialogs.
    static NyDialogs* instance();
    // Not owned; null goes back to Qt's dialogs.
    static void install(NyDialogs* dialogs);

    // An empty text when the user cancelled.
    virtual QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter);
    // An invalid colour when the user cancelled.
    virtual QColor getColor(const QColor& initial);
    // ok is false when the user cancelled; the initial font comes back then.
    virtual QFont getFont(bool* ok, const QFont& initial);
    virtual void showMessage(const QString& title, const QString& text);
};
