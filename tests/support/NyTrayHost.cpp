// A system tray for the tests that run the program on a bare X screen: it
// takes the tray selection of the first screen, announces itself as a
// desktop panel does, and docks every icon that asks (the icon's window is
// reparented into the tray's and shown). It prints "tray ready" once the
// selection is its own, and runs until it is ended.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* x, const std::string& name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(name.size()), name.c_str()), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t value = reply->atom;
    free(reply);
    return value;
}

}

int main()
{
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        fputs("ny_tray_host: no X display\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t* screen = screens.data;

    const xcb_window_t tray = xcb_generate_id(x);
    const uint32_t values[] = { screen->black_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY };
    xcb_create_window(x, XCB_COPY_FROM_PARENT, tray, screen->root, 0, 0, 240, 32, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(x, tray);

    const xcb_atom_t selection = atom(x, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    const xcb_atom_t opcode = atom(x, "_NET_SYSTEM_TRAY_OPCODE");
    const xcb_atom_t manager = atom(x, "MANAGER");
    xcb_set_selection_owner(x, tray, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner
        = xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr);
    const bool owned = owner && owner->owner == tray;
    free(owner);
    if (!owned) {
        fputs("ny_tray_host: another tray runs on this screen\n", stderr);
        return 2;
    }

    // Clients that started first learn of the tray from this message.
    xcb_client_message_event_t announce {};
    announce.response_type = XCB_CLIENT_MESSAGE;
    announce.format = 32;
    announce.window = screen->root;
    announce.type = manager;
    announce.data.data32[0] = XCB_CURRENT_TIME;
    announce.data.data32[1] = selection;
    announce.data.data32[2] = tray;
    xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&announce));
    xcb_flush(x);
    fputs("tray ready\n", stdout);
    fflush(stdout);

    const uint32_t requestDock = 0;
    int16_t next = 0;
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == opcode && message->data.data32[1] == requestDock) {
                const xcb_window_t icon = message->data.data32[2];
                xcb_reparent_window(x, icon, tray, next, 0);
                xcb_map_window(x, icon);
                xcb_flush(x);
                next = int16_t(next + 32);
            }
        }
        free(event);
    }
    return 0;
}
