#pragma once
// The base of every window, dialog and control object: the tree of parent and child objects,
// the object's system window, the virtual operations that each message turns into, and the
// search of a class's message map.

#include <cassert>
#include <type_traits>

#include "framework/message_map.h"
#include "platform/win_types.h"

namespace morvel {

class WindowObject {
  public:
    // Links the object in front of the parent's children (newest first) and copies the
    // parent's window handle as it is now. `parent` may be null.
    explicit WindowObject(WindowObject* parent);
    // Deletes the children, newest first, then takes the object out of its parent's list. Every
    // object still a child at this point must have been allocated with new.
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Routes a message to the class's own handlers. Returns 1 when nothing handled it;
    // classes with a message map replace this with a call of dispatch_map.
    virtual LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the window may close now.
    virtual BOOL can_close();
    // Makes the system window.
    virtual void create() = 0;
    // Answers a message of the object's window; by default the system's default handling.
    virtual LRESULT window_proc(UINT message, WPARAM wParam, LPARAM lParam);

    // Searches `map` in table order and calls the first matching handler on this object,
    // which must be an Owner. A command entry matches WM_COMMAND with its id in wParam and
    // gives 0; a message entry matches on the message and gives its handler's result. Returns
    // 1 when no entry matches.
    template <class Owner>
    LONG dispatch_map(const MessageMapEntry<Owner>* map, UINT message, WPARAM wParam,
                      LPARAM lParam);

    WindowObject* first_child = nullptr;   // the newest child
    WindowObject* next_sibling = nullptr;  // the next older child of the same parent
    WindowObject* prev_sibling = nullptr;  // the next newer child of the same parent
    HWND hwnd;                             // 0 until the system window exists
    HWND parent_hwnd;                      // the parent's hwnd when this object was made
    WindowObject* parent = nullptr;
};

template <class Owner>
LONG WindowObject::dispatch_map(const MessageMapEntry<Owner>* map, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    static_assert(std::is_base_of_v<WindowObject, Owner>);
    // Checked before the cast below, which cannot tell whether this object really is an Owner.
    assert(dynamic_cast<Owner*>(this) != nullptr && "dispatch_map called with another class's map");
    Owner* owner = nullptr;
    if constexpr (requires { static_cast<Owner*>(this); }) {
        owner = static_cast<Owner*>(this);
    } else {
        owner = dynamic_cast<Owner*>(this);  // Owner has WindowObject as a virtual base
    }
    for (const MessageMapEntry<Owner>* entry = map; entry->message != 0; ++entry) {
        if (entry->message != message) {
            continue;
        }
        if (entry->kind == MapEntryKind::command && entry->id == wParam) {
            entry->command_handler(*owner);
            return 0;
        }
        if (entry->kind == MapEntryKind::message) {
            return entry->message_handler(*owner, wParam, lParam);
        }
    }
    return 1;
}

}  // namespace morvel
