// Menus built from the program's menu tables and their item states.

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// Turns the program's menu templates into trees of live records in the handle table, which the API
// calls then read and change by handle. A popup item holds the handle of another record, so
// searching and destroying recurse through those handles. A window stores only the handle of its
// menu bar. Changing an item therefore means finding the record that holds it, then notifying the
// top-level windows whose tree reaches that record. Attaching or detaching a bar also moves the
// client area, so those paths recompute the client rectangle before they notify.
MenuState* find_menu(HMENU menu) {
    return state().menus.find(menu.value());
}

bool menu_contains(HMENU root, HMENU wanted) {
    if (root == wanted)
        return true;
    const MenuState* menu = find_menu(root);
    if (!menu)
        return false;
    for (const MenuItemState& item : menu->items) {
        if (item.popup && menu_contains(item.popup, wanted))
            return true;
    }
    return false;
}

void notify_menu_change(HMENU menu) {
    CoreState& s = state();
    for (WORD handle : s.windows.handles()) {
        const WindowRecord* window = s.windows.find(handle);
        if (!is_child(*window) && window->state.menu && menu_contains(window->state.menu, menu)) {
            notify(HWND(handle), change_menu);
        }
    }
}

// The item and the menu holding it, by command id (searching popups) or by position.
MenuItemState* find_item(HMENU menu, UINT item, UINT flags, HMENU* holder) {
    MenuState* state_of_menu = find_menu(menu);
    if (!state_of_menu)
        return nullptr;
    // A position counts only within this menu, while a command id is also looked for in the popups
    // below it.
    if (flags & MF_BYPOSITION) {
        if (item >= state_of_menu->items.size())
            return nullptr;
        if (holder)
            *holder = menu;
        return &state_of_menu->items[item];
    }
    for (MenuItemState& entry : state_of_menu->items) {
        // Popup items and separators never match by id, so a search for 0 does not stop at a
        // separator whose id is 0.
        if (!(entry.flags & MF_POPUP) && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
            if (holder)
                *holder = menu;
            return &entry;
        }
        // Popups are searched where they stand, so the first of several equal ids in menu order
        // wins, and the holder becomes the popup rather than the root.
        if (entry.popup) {
            if (MenuItemState* found = find_item(entry.popup, item, flags, holder))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

HMENU load_menu_template(std::span<const MenuItemTemplate> items) {
    auto menu = std::make_unique<MenuState>();
    for (const MenuItemTemplate& item : items) {
        MenuItemState entry;
        entry.text = item.text ? item.text : "";
        entry.id = item.id;
        entry.flags = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
        // Popups are built first, so their handles exist before the parent record enters the
        // table.
        if (item.flags & MF_POPUP)
            entry.popup = load_menu_template(item.popup);
        menu->items.push_back(std::move(entry));
    }
    const HMENU handle(state().menus.add(std::move(menu)));
    // The record learns its handle only after add has chosen it; a full table gives 0, which finds
    // nothing.
    if (MenuState* created = find_menu(handle))
        created->handle = handle;
    return handle;
}

void destroy_menu_tree(HMENU menu) {
    MenuState* found = find_menu(menu);
    if (!found)
        return;
    // Popups go before their parent because their handles are read from the parent's items.
    for (const MenuItemState& item : found->items) {
        if (item.popup)
            destroy_menu_tree(item.popup);
    }
    state().menus.remove(menu.value());
}

}  // namespace platform

using namespace platform;

HMENU LoadMenu(HINSTANCE, ResourceName name) {
    WORD number = name.number_value();
    if (!name.is_number()) {
        if (!name.name() || name.name()[0] != '#')
            return HMENU();
        // A name such as "#260" means the menu with id 260.
        number = static_cast<WORD>(std::strtoul(name.name() + 1, nullptr, 10));
    }
    for (const MenuTemplate& menu : state().resources.menus) {
        if (menu.id == number)
            return load_menu_template(menu.items);
    }
    return HMENU();
}

HMENU CreateMenu() {
    return load_menu_template({});
}

BOOL SetMenu(HWND handle, HMENU menu) {
    WindowRecord* window = find_window(handle);
    if (!window || is_child(*window))
        return FALSE;
    if (menu && !find_menu(menu))
        return FALSE;
    // The previous menu stays alive in the table; only the window's link to it is replaced.
    window->state.menu = menu;
    update_client_rect(*window);
    notify(handle, change_menu | change_geometry);
    // Must follow update_client_rect, since it compares the new client size with the surface's.
    client_size_changed(handle, SIZE_RESTORED);
    return TRUE;
}

HMENU GetMenu(HWND handle) {
    WindowRecord* window = find_window(handle);
    return window && !is_child(*window) ? window->state.menu : HMENU();
}

BOOL DestroyMenu(HMENU menu) {
    if (!find_menu(menu))
        return FALSE;
    CoreState& s = state();
    for (WORD handle : s.windows.handles()) {
        WindowRecord* window = s.windows.find(handle);
        if (!is_child(*window) && window->state.menu == menu) {
            window->state.menu = HMENU();
            update_client_rect(*window);
            notify(HWND(handle), change_menu | change_geometry);
            client_size_changed(HWND(handle), SIZE_RESTORED);
        }
    }
    // Runs once the windows have dropped the handle, so none keeps a destroyed menu as its bar.
    destroy_menu_tree(menu);
    return TRUE;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU holder;
    MenuItemState* entry = find_item(menu, item, flags, &holder);
    if (!entry)
        return -1;
    const int previous = static_cast<int>(entry->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so flags with neither enable the item, and its check mark
    // survives.
    entry->flags =
        (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    notify_menu_change(holder);
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU holder;
    MenuItemState* entry = find_item(menu, item, flags, &holder);
    if (!entry)
        return static_cast<DWORD>(-1);
    const DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    notify_menu_change(holder);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const MenuItemState* entry = find_item(menu, item, flags, nullptr);
    // 0xFFFF tells a missing item from one whose flags are 0.
    return entry ? entry->flags : 0xFFFF;
}

HMENU GetSubMenu(HMENU menu, int position) {
    const MenuState* found = find_menu(menu);
    if (!found || position < 0 || static_cast<std::size_t>(position) >= found->items.size())
        return HMENU();
    return found->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
    const MenuState* found = find_menu(menu);
    // An empty menu gives 0, an unknown handle -1.
    return found ? static_cast<int>(found->items.size()) : -1;
}

void DrawMenuBar(HWND window) {
    if (find_window(window))
        notify(window, change_menu);
}
