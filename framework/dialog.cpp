/*
 * Connects system dialog boxes to Dialog objects. create or execute leaves the object in
 * pending_dialog; the first message from the new box makes dialog_proc move it into the
 * dialog_bindings list, where later messages find it by window handle. Each message goes first to
 * the object's dispatch, and a nonzero answer there passes it on to handle_built_in, which paints,
 * forwards control messages to child objects and ends the box. Its WM_DESTROY case removes the
 * binding.
 */
#include "framework/dialog.h"

#include "framework/framework_state.h"
#include "framework/program_exit.h"
#include "platform/win_dialogs.h"
#include "platform/win_system.h"
#include "platform/win_user.h"

namespace morvel {

namespace {

Dialog* find_binding(HWND dialog) {
    for (DialogBinding* node = dialog_bindings.get(); node != nullptr; node = node->next.get()) {
        if (node->hwnd == dialog) {
            return node->dialog;
        }
    }
    return nullptr;
}

void bind(HWND dialog, Dialog* object) {
    auto node = std::make_unique<DialogBinding>();
    node->next = std::move(dialog_bindings);
    node->hwnd = dialog;
    node->dialog = object;
    dialog_bindings = std::move(node);
}

// Removes the first node that `matches`; false when there is none.
template <class Predicate>
bool unbind_first(Predicate matches) {
    // link addresses the owning pointer itself, either the list head or some node's next, so
    // removing the first node needs no special case.
    for (std::unique_ptr<DialogBinding>* link = &dialog_bindings; *link != nullptr;
         link = &(*link)->next) {
        if (matches(**link)) {
            *link = std::move((*link)->next);
            return true;
        }
    }
    return false;
}

}  // namespace

Dialog::Dialog(WindowObject* parent_object, WORD resource_number)
    : WindowObject(parent_object),
      proc_instance(MakeProcInstance(&dialog_proc, instance_handle)),
      resource_id(resource_number) {}

Dialog::~Dialog() {
    FreeProcInstance(proc_instance);
    // A dialog box that never got as far as its first message, or an object that ends while its
    // box is still bound, must leave no pointer to it behind.
    if (pending_dialog == this) {
        pending_dialog = nullptr;
    }
    while (unbind_first([this](const DialogBinding& node) { return node.dialog == this; })) {
    }
}

BOOL Dialog::can_close() {
    for (WindowObject* child = first_child; child != nullptr; child = child->next_sibling) {
        if (!child->can_close()) {
            return FALSE;
        }
    }
    return TRUE;
}

void Dialog::create() {
    modal = 0;
    // Must be set before CreateDialog, which sends the box's first messages before it returns.
    pending_dialog = this;
    hwnd = CreateDialog(instance_handle, MAKEINTRESOURCE(resource_id), parent_hwnd, proc_instance);
    if (!hwnd) {
        exit_program(0);
    }
}

int Dialog::execute() {
    modal = 1;
    pending_dialog = this;
    const int result =
        DialogBox(instance_handle, MAKEINTRESOURCE(resource_id), parent_hwnd, proc_instance);
    if (pending_dialog == this) {  // the box never came up
        pending_dialog = nullptr;
    }
    return result;
}

void Dialog::setup_window() {}

void Dialog::paint(HDC, BOOL, const RECT&) {}

void Dialog::closing(int) {}

BOOL dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* object = find_binding(dialog);
    if (object == nullptr) {
        if (pending_dialog == nullptr) {
            return FALSE;
        }
        object = pending_dialog;
        // Emptied at the first message, so that no second box can be bound to the same object.
        pending_dialog = nullptr;
        bind(dialog, object);
    }
    // 0 from dispatch means handled, and a dialog procedure reports that as TRUE.
    if (object->dispatch(message, wParam, lParam) == 0) {
        return TRUE;
    }
    return object->handle_built_in(dialog, message, wParam, lParam);
}

BOOL Dialog::handle_built_in(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // CreateDialog or DialogBox has not returned yet, so hwnd is stored here for
            // setup_window and the controls it makes.
            hwnd = dialog;
            setup_window();
            return TRUE;
        case WM_DESTROY:
            if (main_window == this) {
                PostQuitMessage(0);
            }
            unbind_first([dialog](const DialogBinding& node) { return node.hwnd == dialog; });
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            paint(ps.hdc, ps.fErase, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return TRUE;
        }
        case WM_DRAWITEM: {
            // wParam holds the control's id here, not its window. A child's answer of 0 becomes
            // TRUE; with no matching child the 1 becomes FALSE.
            const LRESULT answer =
                forward_to_control(GetDlgItem(hwnd, wParam), message, wParam, lParam, 1);
            return answer == 0 ? TRUE : FALSE;
        }
        case WM_CTLCOLOR:
            // The control's window is in the low word of lParam, and its answer is returned
            // without the inversion used for WM_DRAWITEM.
            return static_cast<BOOL>(
                forward_to_control(HWND{LOWORD(lParam)}, message, wParam, lParam, 1));
        case WM_COMMAND:
            if (wParam == IDOK) {
                if (can_close()) {
                    closing(IDOK);
                    end_dialog(dialog, IDOK);
                }
                return TRUE;
            }
            // Cancel does not ask can_close, so an invalid field cannot keep the box open.
            if (wParam == IDCANCEL) {
                closing(IDCANCEL);
                end_dialog(dialog, IDCANCEL);
                return TRUE;
            }
            return static_cast<BOOL>(
                forward_to_control(HWND{LOWORD(lParam)}, message, wParam, lParam, 1));
        default:
            return FALSE;
    }
}

LRESULT Dialog::forward_to_control(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT absent) {
    if (!control) {
        return absent;
    }
    for (WindowObject* child = first_child; child != nullptr; child = child->next_sibling) {
        if (child->hwnd == control) {
            return child->window_proc(message, wParam, lParam);
        }
    }
    return absent;
}

void Dialog::end_dialog(HWND dialog, int id) {
    if (modal == 1) {
        EndDialog(dialog, id);
        return;
    }
    // DestroyWindow sends WM_DESTROY before it returns, so handle_built_in can remove the binding
    // while the object still exists. After delete this no member may be touched, which is why
    // closing is called before end_dialog and the caller then returns at once.
    DestroyWindow(hwnd);
    delete this;
}

void enable_dialog_item(HWND dialog, WORD id, BOOL enable) {
    EnableWindow(GetDlgItem(dialog, id), enable);
}

}  // namespace morvel
