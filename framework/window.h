#pragma once
// An overlapped, pop-up or child window of the program's one window class, bound to its object
// by MAINWNDPROC, with the frame operations that change its menu, caption, background and icon.

#include <cstdint>
#include <string>
#include <variant>

#include "framework/window_object.h"
#include "platform/win_styles.h"
#include "platform/win_types.h"

namespace morvel {

// set_menu(no_menu) takes the menu away.
struct NoMenu {};
inline constexpr NoMenu no_menu{};

class Window : public WindowObject {
  public:
    Window(WindowObject* parent, const char* window_title);
    ~Window() override;

    BOOL can_close() override;
    // Creates the system window; WM_CREATE binds it and runs setup_window before this returns.
    // Ends the program with status 0 when the window cannot be created.
    void create() override;
    // Built-in handling of WM_CREATE, WM_CLOSE, WM_DESTROY and WM_PAINT, then dispatch; a
    // positive dispatch result lets DefWindowProc run as well.
    LRESULT window_proc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void setup_window();
    virtual void paint(HDC dc, BOOL erase, const RECT& update);
    virtual void destroyed();

    // Frame operations. The menu-item calls, the caption calls and set_background_color need the
    // system window; set_menu and set_icon before create() only record what create() uses.
    void enable_menu_item(WORD id, BOOL enable);
    void check_menu_item(WORD id, BOOL check);
    void set_menu(WORD resource_number);
    void set_menu(const char* resource_name);
    void set_menu(NoMenu);
    void show_caption();
    void hide_caption();
    // The class brush, shared by every window of the program.
    void set_background_color(COLORREF color);
    // The class icon, shared by every window of the program.
    void set_icon(WORD resource_number);

    std::string title;
    DWORD style = WS_OVERLAPPEDWINDOW;
    std::int16_t x = CW_USEDEFAULT;
    std::int16_t y = 0;
    std::int16_t width = CW_USEDEFAULT;
    std::int16_t height = 0;
    // None, a menu resource number, or a menu resource name.
    std::variant<std::monostate, WORD, std::string> menu_name;
    HICON icon;
    DWORD saved_caption_style = 0;  // the bits that hide_caption took away

  private:
    void replace_menu(HMENU menu);
    void install_class_icon();
};

// The window procedure of the program's window class. Binds a window to the object named in its
// creation parameter at WM_CREATE and hands every later message to that object's window_proc.
LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace morvel
