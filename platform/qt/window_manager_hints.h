#pragma once
// What an X window manager is told about a top-level window beyond what Qt tells it: the window
// type that the style makes it, and the frame's buttons and functions exactly as the style has
// them (Qt offers resizing to every framed window, even one of fixed size).
//
// Qt itself makes an owned window transient for its owner (WM_TRANSIENT_FOR) only when it is a
// dialog, a tool or a pop-up; an owned window of ours is therefore always made a Qt dialog, and
// its type here says what it really is. On other displays than X11 this does nothing.

#include <QWidget>

#include "platform/win_types.h"

namespace platform::qt {

enum class FrameKind {
    normal,  // _NET_WM_WINDOW_TYPE_NORMAL: a main, overview or help window
    dialog,  // _NET_WM_WINDOW_TYPE_DIALOG
};

// The frame of a window with a caption, from its WS_* style (bits as _MOTIF_WM_HINTS has them).
struct FrameButtons {
    bool sizable = false;   // WS_THICKFRAME
    bool close = false;     // WS_SYSMENU
    bool minimize = false;  // WS_MINIMIZEBOX
    bool maximize = false;  // WS_MAXIMIZEBOX
};
FrameButtons frame_buttons_of(DWORD style);

// Writes _NET_WM_WINDOW_TYPE and, for a window with a caption, _MOTIF_WM_HINTS. Call it after Qt
// has set the window's flags (Qt writes its own hints then) and before the window is shown, so
// that the window manager reads ours when it first maps the window.
void tell_window_manager(QWidget& window, FrameKind kind, const FrameButtons* buttons);

}  // namespace platform::qt
