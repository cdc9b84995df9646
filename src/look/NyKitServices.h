#pragma once

#include <QColor>
#include <QString>

#include <functional>

class NyMessageWidget;
class NyTextBrowser_widget;
class NyTimer;
class NyUser;
class QObject;

// What the widget kit needs from the program it runs in, handed in by the
// program when it starts: the global tick, the veil the main windows wear
// while a pop-up is open, the one text browser the program lends, the
// current identity's colour and wallpaper, what an "xmpp:" link does, and
// what a message line shows of the person who sent its text.
//
// Every service may stay empty and the kit still works: animations step on
// a 10 ms tick of the kit's own, no window is veiled or repainted, paragraphs
// show their text without lending a browser, the style keeps its default
// colour and no wallpaper, an "xmpp:" link goes nowhere, and a message line
// shows its sender as nobody: no colour, the default picture, nothing
// followed.
class NyKitServices
{
public:
    // A person of the model as a message line shows it (the kit names the
    // model's users but does not know them).
    struct Sender
    {
        // The user as an object: the line keeps track of its life.
        QObject* object = nullptr;
        // Transparent black is no colour: the bubble takes the style's.
        QColor colour = QColor(0, 0, 0, 0);
        QString picture;
        // The picture is one of the status default pictures, not a photo.
        bool defaultPicture = false;
    };

    struct Hooks
    {
        // The program's global tick; made on first use.
        std::function<NyTimer*()> tick;
        // Puts the veil on the main windows (true) or takes it off.
        std::function<void(bool veiled)> veilWindows;
        // Repaints the main windows after the colours changed.
        std::function<void()> repaintWindows;
        // Lends the shared text browser to the asker, or null; the asker
        // hands it back with returnTextBrowser.
        std::function<NyTextBrowser_widget*(QObject* asker)> lendTextBrowser;
        std::function<void(QObject* holder)> returnTextBrowser;
        // The identity in use: its colour (invalid while there is none) and
        // its wallpaper.
        std::function<QColor()> identityColour;
        std::function<QString()> identityWallpaper;
        std::function<void(const QString& path)> setIdentityWallpaper;
        // Takes an "xmpp:" link somebody clicked.
        std::function<void(const QString& uri)> openXmppLink;
        // What a message line shows of its sender, and the sender's picture
        // changes brought to the line's onUserPictureUpdate.
        std::function<Sender(NyUser* user)> sender;
        std::function<void(NyUser* user, NyMessageWidget* line)> followPicture;
    };

    static void install(const Hooks& hooks);
    static void clear();

    // The global tick: the receiver's slot, given as a slot text, hears its
    // timeout(int) until unregistered.
    static void registerTimer(QObject* receiver, const QString& slot);
    static void unregisterTimer(QObject* receiver);
    // The tick the kit steps on: the program's, or the kit's own.
    static NyTimer* tick();
    static float tickFactor();

    static void veilWindows(bool veiled);
    static void repaintWindows();

    static NyTextBrowser_widget* lendTextBrowser(QObject* asker);
    static void returnTextBrowser(QObject* holder);

    // The identity's colour, or the fallback while no identity is in use.
    static QColor identityColour(const QColor& fallback);
    static QString identityWallpaper();
    static void setIdentityWallpaper(const QString& path);

    // Whether the link was taken.
    static bool openXmppLink(const QString& uri);

    // Nobody (a Sender with no object) for a null user or without the service.
    static Sender sender(NyUser* user);
    static void followPicture(NyUser* user, NyMessageWidget* line);

private:
    static Hooks& hooks();
};
