#pragma once
// A dialog box made from one of the program's dialog templates, whose messages reach a
// Dialog-derived object through dialog_proc. The dialog's control objects are its children.

#include <cstdint>
#include <memory>

#include "framework/window_object.h"
#include "platform/win_types.h"

namespace morvel {

class Dialog : public WindowObject {
  public:
    Dialog(WindowObject* parent, WORD resource_number);
    ~Dialog() override;

    // Asks the control objects, newest first; the first refusal ends the asking.
    BOOL can_close() override;
    // Creates the dialog modeless; ends the program with status 0 when that fails. The object
    // must be on the heap: ending the dialog deletes it.
    void create() override;
    // Shows the dialog modally; returns IDOK or IDCANCEL, or -1 when it cannot be created.
    int execute();

    // On WM_INITDIALOG: derived dialogs make their control objects here.
    virtual void setup_window();
    virtual void paint(HDC dc, BOOL erase, const RECT& update);
    // Called with IDOK or IDCANCEL just before the dialog ends.
    virtual void closing(int id);

    DLGPROC proc_instance = nullptr;
    WORD resource_id = 0;
    std::int16_t modal = 0;

  private:
    friend BOOL dialog_proc(HWND, UINT, WPARAM, LPARAM);
    BOOL handle_built_in(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // The window_proc answer of the child object whose window is `control`, or `absent` when no
    // child has that window.
    LRESULT forward_to_control(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT absent);
    void end_dialog(HWND dialog, int id);
};

// The dialog procedure of every dialog box of the program. Binds a dialog box to the pending
// dialog object at its first message, then calls the object's dispatch before the built-in
// handling of WM_INITDIALOG, WM_DESTROY, WM_PAINT, WM_DRAWITEM, WM_CTLCOLOR and WM_COMMAND.
BOOL dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// One open dialog box and its object; the list owns its nodes, newest at the front.
struct DialogBinding {
    std::unique_ptr<DialogBinding> next;
    HWND hwnd;
    Dialog* dialog = nullptr;
};

// Enables or disables a control that has no object.
void enable_dialog_item(HWND dialog, WORD id, BOOL enable);

}  // namespace morvel
