/*
 * Links window objects into a tree in which a parent owns its children, and supplies the default
 * message handling. Children sit in a doubly linked list, newest first.
 */
#include "framework/window_object.h"

#include "platform/win_user.h"

namespace morvel {

WindowObject::WindowObject(WindowObject* parent_object) : parent(parent_object) {
    if (parent != nullptr) {
        // The parent's handle is copied as it is now; a child made before the parent's window
        // keeps an empty one.
        next_sibling = parent->first_child;
        parent->first_child = this;
        if (next_sibling != nullptr) {
            next_sibling->prev_sibling = this;
        }
        parent_hwnd = parent->hwnd;
    }
}

WindowObject::~WindowObject() {
    WindowObject* child = first_child;
    while (child != nullptr) {
        // Read before the delete, since the child's memory is gone afterwards.
        WindowObject* const older = child->next_sibling;
        delete child;
        child = older;
    }
    if (next_sibling != nullptr) {
        next_sibling->prev_sibling = prev_sibling;
    }
    if (prev_sibling != nullptr) {
        prev_sibling->next_sibling = next_sibling;
    }
    // Applies to the newest child, which has no previous sibling to relink.
    if (parent != nullptr && parent->first_child == this) {
        parent->first_child = next_sibling;
    }
}

// A positive result means unhandled, so Window passes the message on to DefWindowProc.
LONG WindowObject::dispatch(UINT, WPARAM, LPARAM) {
    return 1;
}

BOOL WindowObject::can_close() {
    return TRUE;
}

LRESULT WindowObject::window_proc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace morvel
