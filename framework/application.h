#pragma once
// The framework's part of the application object: the window class, the optional 3D-controls
// library, the main window object and the message loop. The program derives its own class,
// which chooses the main window in init_main_window.

#include "framework/framework_state.h"

namespace morvel {

class Application {
  public:
    // Keeps a copy of `name` as the window class name and, for the first copy of the program,
    // registers the class; ends the program with status 0 when that fails.
    explicit Application(const char* name);
    // Frees the class name, deletes the main window object (its system window is gone by now)
    // and releases the 3D-controls library.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates and shows the main window and runs the message loop; returns the exit code.
    int run();
    // Gets, translates and dispatches messages until WM_QUIT; returns its wParam.
    int message_loop();

  protected:
    // Makes the main window object and stores it in main_window.
    virtual void init_main_window() = 0;
    // Loads "ctl3dv2.dll" when there is one and registers the program with it. Called by the
    // program's constructor as its first step.
    void load_3d_controls();
};

}  // namespace morvel
