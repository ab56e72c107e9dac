/*
 * Turns user gestures into calls on the core's report functions and reads back the state the core
 * holds. The larger gestures are built from smaller ones: typed text becomes characters, then key
 * presses, and a click on a control becomes a mouse press and release at its centre. Mouse actions
 * tell pointer_moved the screen position before the core hears of them. No state is kept here:
 * each call asks driven_core() afresh, and windows are looked up again by handle.
 */
#include "platform/headless/user_driver.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_keys.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// The key that types a character on a US keyboard.
WORD key_of(char character) {
    // The character functions need a value in the unsigned char range; a plain char may be
    // negative for characters above 127.
    const unsigned char c = static_cast<unsigned char>(character);
    // Both cases share one key: 'a' and 'A' give 'A'.
    if (std::isalpha(c))
        return static_cast<WORD>(std::toupper(c));
    if (std::isdigit(c))
        return c;
    switch (character) {
        case ' ':
            return VK_SPACE;
        case '\r':
        case '\n':
            return VK_RETURN;
        case '\b':
            return VK_BACK;
        case '\t':
            return VK_TAB;
        case 27:
            return VK_ESCAPE;
        // A shifted symbol gives the key it sits on, so '!' gives '1'. The character itself
        // travels separately in press_key, and no Shift key is reported.
        case '!':
            return '1';
        case '@':
            return '2';
        case '#':
            return '3';
        case '$':
            return '4';
        case '%':
            return '5';
        case '^':
            return '6';
        case '&':
            return '7';
        case '*':
            return '8';
        case '(':
            return '9';
        case ')':
            return '0';
        case '-':
        case '_':
            return VK_OEM_MINUS;
        case '=':
        case '+':
            return VK_OEM_PLUS;
        case ',':
        case '<':
            return VK_OEM_COMMA;
        case '.':
        case '>':
            return VK_OEM_PERIOD;
        case '/':
        case '?':
            return VK_OEM_2;
        case ';':
        case ':':
            return VK_OEM_1;
        case '`':
        case '~':
            return VK_OEM_3;
        case '[':
        case '{':
            return VK_OEM_4;
        case '\\':
        case '|':
            return VK_OEM_5;
        case ']':
        case '}':
            return VK_OEM_6;
        default:  // ' and ", and what a US keyboard does not have
            return VK_OEM_7;
    }
}

}  // namespace

// The pointer moves first, so the cursor position already matches when the core receives the
// action. The core gets client coordinates, the pointer screen coordinates.
void UserDriver::report_mouse(HWND window, MouseAction action, POINT client_point,
                              WPARAM key_state) {
    POINT screen = client_point;
    ClientToScreen(window, &screen);
    pointer_moved(screen);
    driven_core().report_mouse(window, action, client_point, key_state);
}

void UserDriver::mouse_move(HWND window, POINT client_point, WPARAM key_state) {
    report_mouse(window, MouseAction::move, client_point, key_state);
}

void UserDriver::mouse_down(HWND window, POINT client_point, MouseAction action) {
    report_mouse(window, action, client_point, 0);
}

void UserDriver::mouse_up(HWND window, POINT client_point, MouseAction action) {
    report_mouse(window, action, client_point, 0);
}

void UserDriver::click(HWND window, POINT client_point) {
    mouse_down(window, client_point, MouseAction::left_down);
    mouse_up(window, client_point, MouseAction::left_up);
}

void UserDriver::right_click(HWND window, POINT client_point) {
    mouse_down(window, client_point, MouseAction::right_down);
    mouse_up(window, client_point, MouseAction::right_up);
}

void UserDriver::turn_wheel(HWND window, POINT client_point, int notches) {
    POINT screen = client_point;
    ClientToScreen(window, &screen);
    pointer_moved(screen);
    // One report per notch: -3 sends three reports of -WHEEL_DELTA, and 0 only moves the pointer.
    for (int i = 0; i < std::abs(notches); ++i)
        driven_core().report_wheel(window, client_point, notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
}

void UserDriver::press_key(WORD virtual_key, char character) {
    // The typed character goes with the key down; the key up carries none.
    driven_core().report_key_down(virtual_key, character);
    driven_core().report_key_up(virtual_key);
}

void UserDriver::press_control_key(WORD virtual_key) {
    driven_core().report_key_down(VK_CONTROL, 0);
    // Character 0, because the key types nothing while Ctrl is held. Ctrl is released last so that
    // it spans the whole key press.
    press_key(virtual_key, 0);
    driven_core().report_key_up(VK_CONTROL);
}

void UserDriver::type_char(char character) {
    press_key(key_of(character), character);
}

void UserDriver::type_text(std::string_view text) {
    for (char character : text)
        type_char(character);
}

void UserDriver::press_keypad(int digit, bool num_lock) {
    // Anything but a single digit is ignored; it would index outside the table below.
    if (digit < 0 || digit > 9)
        return;
    if (num_lock) {
        // Digit 7 gives VK_NUMPAD0 + 7 with the character '7'.
        press_key(static_cast<WORD>(VK_NUMPAD0 + digit), static_cast<char>('0' + digit));
        return;
    }
    // Indexed by the digit: 0 is VK_INSERT, 7 is VK_HOME, 9 is VK_PRIOR.
    constexpr WORD navigation[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                     VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    press_key(navigation[digit], 0);
}

void UserDriver::choose_menu_item(HWND window, WORD id) {
    driven_core().report_menu_command(window, id);
}

void UserDriver::request_close(HWND window) {
    driven_core().report_close_request(window);
}

void UserDriver::resize_client(HWND window, int width, int height) {
    const WindowState* shown = driven_core().window(window);
    if (!shown)
        return;
    const RECT& outer = shown->window_rect;
    const RECT& client = shown->client_rect;
    // The top-left corner stays, and the frame, which is the outer size less the client size, is
    // added to the wanted size. With an outer width of 110 and a client width of 100, asking for
    // 200 reports a window 210 wide.
    const RECT resized{
        outer.left, outer.top,
        outer.left + width + (outer.right - outer.left) - (client.right - client.left),
        outer.top + height + (outer.bottom - outer.top) - (client.bottom - client.top)};
    driven_core().report_geometry(window, resized, ShowState::normal);
}

void UserDriver::maximize(HWND window) {
    const SystemMetrics metrics = driven_core().backend().system_metrics();
    // The window rectangle becomes the full screen, starting at its origin.
    driven_core().report_geometry(window, RECT{0, 0, metrics.screen_width, metrics.screen_height},
                                  ShowState::maximized);
}

HWND UserDriver::dialog() const {
    Core& core = driven_core();
    if (HWND modal = core.modal_dialog())
        return modal;
    // Without a modal dialog the last match in the core's list wins, so this relies on the list
    // running from oldest to newest. With no visible dialog the handle stays empty.
    HWND newest;
    for (HWND window : core.windows()) {
        const WindowState* shown = core.window(window);
        if (shown->control.kind == ControlKind::dialog && shown->visible)
            newest = window;
    }
    return newest;
}

HWND UserDriver::control(HWND dialog_window, int id) const {
    // Called only for its check: it throws when there is no core, before GetDlgItem is reached.
    driven_core();
    return GetDlgItem(dialog_window, id);
}

void UserDriver::set_control_text(HWND dialog_window, int id, std::string_view text) {
    driven_core().report_edit_text(control(dialog_window, id), text);
}

std::string UserDriver::control_text(HWND dialog_window, int id) const {
    const WindowState* shown = driven_core().window(control(dialog_window, id));
    // A missing control reads as empty text, just like an empty one; the two queries below
    // likewise answer false for it.
    return shown ? shown->text : std::string();
}

bool UserDriver::control_checked(HWND dialog_window, int id) const {
    const WindowState* shown = driven_core().window(control(dialog_window, id));
    return shown && shown->control.check == BST_CHECKED;
}

bool UserDriver::control_enabled(HWND dialog_window, int id) const {
    const WindowState* shown = driven_core().window(control(dialog_window, id));
    return shown && shown->enabled;
}

void UserDriver::click_control(HWND dialog_window, int id) {
    const HWND target = control(dialog_window, id);
    const WindowState* shown = driven_core().window(target);
    // A control that does not exist is skipped without any report.
    if (!shown)
        return;
    // The rectangle is in screen coordinates, while click wants a client point, so only the size
    // is used. A control from 100 to 180 across and 50 to 70 down is clicked at (40, 10).
    const POINT centre{(shown->client_rect.right - shown->client_rect.left) / 2,
                       (shown->client_rect.bottom - shown->client_rect.top) / 2};
    click(target, centre);
}

COLORREF UserDriver::pixel(HWND window, int x, int y) const {
    const Surface* shown = driven_core().surface(window);
    return shown ? shown->pixel(x, y) : CLR_INVALID;
}

// Returns a reference to the core's own surface, not a copy, so a window without one has to throw,
// where pixel can answer CLR_INVALID.
const Surface& UserDriver::surface(HWND window) const {
    const Surface* shown = driven_core().surface(window);
    if (!shown)
        throw std::logic_error("invalid window handle");
    return *shown;
}

bool UserDriver::dump_image(HWND window, const std::string& path) const {
    const Surface* shown = driven_core().surface(window);
    // Checked before the file is opened, so a window without a surface neither creates nor empties
    // a file.
    if (!shown)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The binary header gives width, height and the largest channel value; the pixels follow row
    // by row from the top, without padding.
    std::fprintf(file, "P6\n%d %d\n255\n", shown->width(), shown->height());
    for (int y = 0; y < shown->height(); ++y) {
        for (int x = 0; x < shown->width(); ++x) {
            const COLORREF color = shown->pixel(x, y);
            // Split into channels because the format wants red, green, blue in that order,
            // whatever the byte order of a COLORREF in memory.
            const unsigned char rgb[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    // Closing writes out what is still buffered, so a failure at that point is returned as false.
    return std::fclose(file) == 0;
}

}  // namespace platform
