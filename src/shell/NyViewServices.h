#pragma once

#include <functional>

class NyContactUser;
class NyMenuList;
class QObject;

// What the rows and cards shared by the views need from the views above
// them, handed in by the program when it starts: the menu a contact row
// opens (send a message, show the contact in the flow, block, delete...),
// which reaches into the conversations and the contact flow.
//
// The services may stay empty and the rows still work: a row then opens no
// menu.
class NyViewServices
{
public:
    struct Hooks
    {
        // Makes the menu of the contact, owned by the caller. With a
        // deleteAsked the menu offers "Delete user" and calls it, while
        // receiver lives, when the user picks it, for the owner to confirm
        // and delete; without one the menu offers no deletion.
        std::function<NyMenuList*(NyContactUser* contact, QObject* receiver, const std::function<void()>& deleteAsked)>
            contactMenu;
    };

    static void install(const Hooks& hooks);
    static void clear();

    // The contact's menu, or null while no menu is installed.
    static NyMenuList* contactMenu(NyContactUser* contact, QObject* receiver,
                                   const std::function<void()>& deleteAsked = {});

private:
    static Hooks& hooks();
};
