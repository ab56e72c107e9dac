/*
 * Keeps a Qt menu bar in step with a menu held by the core. A bar whose actions already match the
 * core's items only gets new check marks and enabled states; otherwise it is emptied and built
 * again. Building, comparing and updating all recurse into popups, and a chosen item comes back
 * through the caller's callback as its command id.
 */
#include "platform/qt/menu_builder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/text_renderer.h"
#include "platform/win_user.h"

namespace platform::qt {

namespace {

// The property that keeps an action's command id, for updates in place.
constexpr char id_property[] = "morvel_command_id";

// Declared ahead because add_item and fill_menu call each other for nested popups.
void fill_menu(QWidget& menu, const Core& core, const MenuState& state, const MenuChoice& choice);

// A checked item shows its check mark and an unchecked one nothing at all, as in the original
// menus: a checkable action that is not checked would show an empty box.
void show_check(QAction& action, bool checked) {
    action.setCheckable(checked);
    action.setChecked(checked);
}

void add_item(QWidget& menu, const Core& core, const MenuItemState& item,
              const MenuChoice& choice) {
    if (item.flags & MF_SEPARATOR) {
        auto* separator = new QAction(&menu);
        separator->setSeparator(true);
        menu.addAction(separator);
        return;
    }
    const bool enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
    if (item.flags & MF_POPUP) {
        auto* popup = new QMenu(to_qt(item.text), &menu);
        // A handle the core does not know leaves the popup empty; same_structure then reports a
        // mismatch, so the next update builds the bar again.
        if (const MenuState* items = core.menu(item.popup))
            fill_menu(*popup, core, *items, choice);
        popup->menuAction()->setEnabled(enabled);
        menu.addAction(popup->menuAction());
        return;
    }
    auto* action = new QAction(to_qt(item.text), &menu);
    action->setProperty(id_property, static_cast<int>(item.id));
    show_check(*action, (item.flags & MF_CHECKED) != 0);
    action->setEnabled(enabled);
    // Copied because the handler runs long after the item reference may have gone.
    const WORD id = item.id;
    QObject::connect(action, &QAction::triggered, action, [choice, id] { choice(id); });
    menu.addAction(action);
}

void fill_menu(QWidget& menu, const Core& core, const MenuState& state, const MenuChoice& choice) {
    for (const MenuItemState& item : state.items)
        add_item(menu, core, item, choice);
}

// True when the actions match the items one for one (same kinds and texts, popups alike).
bool same_structure(const QList<QAction*>& actions, const Core& core, const MenuState& state) {
    // Equal counts let one index walk both lists. Check and enabled flags are not compared, since
    // update_states can change them in place.
    if (actions.size() != static_cast<qsizetype>(state.items.size()))
        return false;
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const MenuItemState& item = state.items[i];
        const QAction* action = actions[static_cast<qsizetype>(i)];
        if (((item.flags & MF_SEPARATOR) != 0) != action->isSeparator())
            return false;
        if (action->isSeparator())
            continue;
        if (action->text() != to_qt(item.text))
            return false;
        const bool popup = (item.flags & MF_POPUP) != 0;
        if (popup != (action->menu() != nullptr))
            return false;
        if (popup) {
            const MenuState* items = core.menu(item.popup);
            if (!items || !same_structure(action->menu()->actions(), core, *items))
                return false;
        } else if (action->property(id_property).toInt() != item.id) {
            // The triggered handler keeps the id it was built with, so a changed id needs a new
            // action.
            return false;
        }
    }
    return true;
}

// Call only after same_structure has returned true for the same arguments: the indexing, the
// popup's menu and the dereferenced core.menu result all rely on it.
void update_states(const QList<QAction*>& actions, const Core& core, const MenuState& state) {
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const MenuItemState& item = state.items[i];
        QAction* action = actions[static_cast<qsizetype>(i)];
        if (action->isSeparator())
            continue;
        action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        if (item.flags & MF_POPUP) {
            update_states(action->menu()->actions(), core, *core.menu(item.popup));
            continue;
        }
        show_check(*action, (item.flags & MF_CHECKED) != 0);
    }
}

// Removes every action and deletes the popups, which the bar owns as child widgets.
void clear_bar(QMenuBar& bar) {
    bar.clear();
    // Direct children only: a nested popup is a child of its own popup and is deleted with it, so
    // a recursive search would list pointers that dangle before the loop reaches them.
    for (QMenu* popup : bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete popup;
}

}  // namespace

// The callback is used only when the bar is built; an update in place keeps the one given at the
// last build.
void update_menu_bar(QMenuBar& bar, const Core& core, HMENU menu, const MenuChoice& choice) {
    const MenuState* state = core.menu(menu);
    if (!state) {
        clear_bar(bar);
        return;
    }
    if (same_structure(bar.actions(), core, *state)) {
        update_states(bar.actions(), core, *state);
        return;
    }
    clear_bar(bar);
    fill_menu(bar, core, *state, choice);
}

}  // namespace platform::qt
