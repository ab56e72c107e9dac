/*
 * Runs the program from window class to exit code. The constructor stores the class name and
 * registers the class, run builds the main window and then pumps messages until WM_QUIT, and the
 * destructor deletes the window object before it releases the 3D-controls library. Handles and
 * flags pass between these steps through the framework's globals.
 */
#include "framework/application.h"

#include "framework/framework_state.h"
#include "framework/program_exit.h"
#include "framework/window.h"
#include "platform/win_gdi.h"
#include "platform/win_system.h"
#include "platform/win_user.h"

namespace morvel {
namespace {

constexpr const char* ctl3d_file = "ctl3dv2.dll";
// The one pointer-wide slot that MAINWNDPROC keeps the window's object in.
constexpr int object_slot_bytes = 4;

using Ctl3dCall = BOOL (*)(HINSTANCE);

// Calls the library's entry point `name` with the instance handle; a missing one is skipped.
void call_ctl3d(const char* name) {
    if (FARPROC entry = GetProcAddress(ctl3d_library, name)) {
        reinterpret_cast<Ctl3dCall>(entry)(instance_handle);
    }
}

void register_window_class() {
    WNDCLASS window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = &MAINWNDPROC;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = object_slot_bytes;
    window_class.hInstance = instance_handle;
    window_class.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
    window_class.hbrBackground = HBRUSH{GetStockObject(WHITE_BRUSH)};
    window_class.lpszClassName = window_class_name.c_str();
    if (!RegisterClass(&window_class)) {
        exit_program(0);
    }
}

}  // namespace

Application::Application(const char* name) {
    window_class_name = name != nullptr ? name : "";
    if (!previous_instance) {
        register_window_class();
    }
}

Application::~Application() {
    window_class_name.clear();
    if (main_window != nullptr) {
        delete main_window;
        main_window = nullptr;
    }
    if (ctl3d_loaded) {
        call_ctl3d("Ctl3dUnregister");
        FreeLibrary(ctl3d_library);
        ctl3d_loaded = 0;
    }
}

void Application::load_3d_controls() {
    // Stops Windows from showing its own message box when the library file is absent; the previous
    // mode comes back at the end.
    const UINT saved_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    ctl3d_library = LoadLibrary(ctl3d_file);
    // A value of 32 or less is an error code, not a module; ctl3d_loaded then stays 0 and the
    // destructor releases no library.
    if (ctl3d_library.value() > 32) {
        ctl3d_loaded = 1;
        call_ctl3d("Ctl3dRegister");
        call_ctl3d("Ctl3dAutoSubclass");
    }
    SetErrorMode(saved_mode);
}

int Application::run() {
    init_main_window();
    main_window->create();
    // show_command is read only now because the main window's constructor may have replaced it.
    ShowWindow(main_window->hwnd, show_command);
    return message_loop();
}

int Application::message_loop() {
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // PostQuitMessage's argument arrives here, so a main dialog that posts 0 gives exit code 0.
    return msg.wParam;
}

}  // namespace morvel
