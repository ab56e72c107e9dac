/*
 * Turns a window's style bits into the two properties an X11 window manager reads: the window type
 * and the Motif frame hints. A caller reduces the style to a set of buttons and passes it with the
 * widget, or passes null when the window has no caption. The atoms that name the properties come
 * from the X server and stay in a static that later calls share. Without an X11 connection nothing
 * is written.
 */
#include "platform/qt/window_manager_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/win_styles.h"

namespace platform::qt {

namespace {

// _MOTIF_WM_HINTS: five 32-bit values, the flags saying which of the next two are given.
constexpr std::uint32_t motif_functions_given = 1u << 0;
constexpr std::uint32_t motif_decorations_given = 1u << 1;
// Functions and decorations are numbered apart: 1u << 1 is resizing among the functions but the
// border among the decorations, so a constant of one group must not go into the other's word. Bit
// 0 means "all" to Motif and would turn the other bits into exclusions.
constexpr std::uint32_t motif_function_resize = 1u << 1;
constexpr std::uint32_t motif_function_move = 1u << 2;
constexpr std::uint32_t motif_function_minimize = 1u << 3;
constexpr std::uint32_t motif_function_maximize = 1u << 4;
constexpr std::uint32_t motif_function_close = 1u << 5;
constexpr std::uint32_t motif_decoration_border = 1u << 1;
constexpr std::uint32_t motif_decoration_resize_handles = 1u << 2;
constexpr std::uint32_t motif_decoration_title = 1u << 3;
constexpr std::uint32_t motif_decoration_menu = 1u << 4;
constexpr std::uint32_t motif_decoration_minimize = 1u << 5;
constexpr std::uint32_t motif_decoration_maximize = 1u << 6;

// Waits for the server's answer, one round trip for each name. The 0 asks the server to create an
// atom that does not exist yet, so XCB_ATOM_NONE comes back when the request itself failed.
xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    // The reply is heap memory that xcb hands to the caller, hence the copy of the atom before it
    // is freed.
    std::free(reply);
    return result;
}

// The atoms never change while the display is open; they are asked for once per connection.
struct Atoms {
    xcb_connection_t* connection;
    xcb_atom_t window_type;
    xcb_atom_t type_normal;
    xcb_atom_t type_dialog;
    xcb_atom_t motif_hints;
};

const Atoms& atoms(xcb_connection_t* connection) {
    static Atoms known{};
    // The static starts with a null connection, which differs from any open one, so the first call
    // fills it. Another connection replaces the whole set, because atom numbers hold only for the
    // server that gave them.
    if (known.connection != connection) {
        known = Atoms{connection, atom(connection, "_NET_WM_WINDOW_TYPE"),
                      atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL"),
                      atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG"),
                      atom(connection, "_MOTIF_WM_HINTS")};
    }
    return known;
}

}  // namespace

FrameButtons frame_buttons_of(DWORD style) {
    return FrameButtons{(style & WS_THICKFRAME) != 0, (style & WS_SYSMENU) != 0,
                        (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0};
}

void tell_window_manager(QWidget& window, FrameKind kind, const FrameButtons* buttons) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const Atoms& known = atoms(connection);
    const auto id = static_cast<xcb_window_t>(window.winId());  // makes the X window if need be

    const xcb_atom_t type = kind == FrameKind::dialog ? known.type_dialog : known.type_normal;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, known.window_type, XCB_ATOM_ATOM, 32,
                        1, &type);
    // With null buttons the Motif property is neither written nor removed.
    if (buttons) {
        // Moving, border and title are given to every captioned window. With only the close button
        // added, functions are 4 + 32 = 36 and decorations 2 + 8 + 16 = 26.
        std::uint32_t functions = motif_function_move;
        std::uint32_t decorations = motif_decoration_border | motif_decoration_title;
        if (buttons->sizable) {
            functions |= motif_function_resize;
            decorations |= motif_decoration_resize_handles;
        }
        if (buttons->close) {
            functions |= motif_function_close;
            decorations |= motif_decoration_menu;
        }
        if (buttons->minimize) {
            functions |= motif_function_minimize;
            decorations |= motif_decoration_minimize;
        }
        if (buttons->maximize) {
            functions |= motif_function_maximize;
            decorations |= motif_decoration_maximize;
        }
        const std::uint32_t hints[5] = {motif_functions_given | motif_decorations_given, functions,
                                        decorations, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, known.motif_hints,
                            known.motif_hints, 32, 5, hints);
    }
    // xcb buffers requests; the flush sends them now, so that they do not wait until after the
    // window is mapped.
    xcb_flush(connection);
}

}  // namespace platform::qt
