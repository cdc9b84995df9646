/*
 * Keeps one process-wide set of hooks in a function-local static: install copies new hooks over
 * it, clear empties it, and contactMenu forwards to the stored function or gives null.
 */
#include "shell/NyViewServices.h"

NyViewServices::Hooks& NyViewServices::hooks()
{
    static Hooks installed;
    return installed;
}

void NyViewServices::install(const Hooks& services)
{
    hooks() = services;
}

void NyViewServices::clear()
{
    hooks() = Hooks();
}

NyMenuList* NyViewServices::contactMenu(NyContactUser* contact, QObject* receiver,
                                        const std::function<void()>& deleteAsked)
{
    return hooks().contactMenu ? hooks().contactMenu(contact, receiver, deleteAsked) : nullptr;
}
