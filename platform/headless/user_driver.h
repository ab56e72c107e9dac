#pragma once
// Acting as the user of a session: clicks, keys, menu choices, close requests and geometry changes
// become queued messages through the core's report functions, exactly as a backend reports what a
// real user does; dialogs are driven by control id; client surfaces are read pixel by pixel.
//
// The driver works on whichever core driven_core() gives; a backend that shows a mouse pointer
// learns where each mouse action puts it through pointer_moved().

#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/win_keys.h"

namespace platform {

class UserDriver {
  public:
    virtual ~UserDriver() = default;

    // --- Input as a user gives it ---
    void mouse_move(HWND window, POINT client_point, WPARAM key_state = 0);
    void mouse_down(HWND window, POINT client_point, MouseAction action = MouseAction::left_down);
    void mouse_up(HWND window, POINT client_point, MouseAction action = MouseAction::left_up);
    void click(HWND window, POINT client_point);  // left button down and up
    void right_click(HWND window, POINT client_point);
    // Wheel notches at the client point: positive away from the user (zoom in), negative toward.
    void turn_wheel(HWND window, POINT client_point, int notches);
    // A key with the character it types (0 for none), down and up.
    void press_key(WORD virtual_key, char character = 0);
    // A key pressed while Ctrl is held: Ctrl down, the key down and up (typing no character), Ctrl
    // up.
    void press_control_key(WORD virtual_key);
    // A printable character: the key of the character (letters by their upper-case key) typing it.
    void type_char(char character);
    void type_text(std::string_view text);
    // A keypad digit key: with NumLock VK_NUMPADn and its digit; without it the navigation key
    // (keypad 5: VK_CLEAR) and no character.
    void press_keypad(int digit, bool num_lock);
    void choose_menu_item(HWND window, WORD id);
    void request_close(HWND window);  // the close box or the system menu's Close
    // Sizes a top-level window so that its client area is width x height, as a user would.
    void resize_client(HWND window, int width, int height);
    void maximize(HWND window);

    // --- Dialogs by control id ---
    // The dialog of the innermost running modal loop (or, with none, the newest visible dialog).
    HWND dialog() const;
    HWND control(HWND dialog, int id) const;
    // Replaces the text as a user editing it would (the limit applies, EN_CHANGE is sent).
    void set_control_text(HWND dialog, int id, std::string_view text);
    std::string control_text(HWND dialog, int id) const;
    bool control_checked(HWND dialog, int id) const;
    bool control_enabled(HWND dialog, int id) const;
    // A click on the control's centre (queued mouse messages to the control).
    void click_control(HWND dialog, int id);
    void press_enter() { press_key(VK_RETURN, '\r'); }
    void press_escape() { press_key(VK_ESCAPE, 27); }

    // --- Pixels ---
    COLORREF pixel(HWND window, int x, int y) const;  // of the client surface; CLR_INVALID outside
    const Surface& surface(HWND window) const;
    // Writes the client surface as a binary PPM image, for looking at a failing test.
    bool dump_image(HWND window, const std::string& path) const;

  protected:
    // The core the user acts on; throws when there is none.
    virtual Core& driven_core() const = 0;
    virtual void pointer_moved(POINT /*screen_point*/) {}

  private:
    void report_mouse(HWND window, MouseAction action, POINT client_point, WPARAM key_state);
};

}  // namespace platform
