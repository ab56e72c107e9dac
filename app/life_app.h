#pragma once
// The program's application object: the engine, its tables and the settings around the
// framework's window class and message loop, and the main window as the window it shows.

#include "framework/application.h"

namespace morvel {

class LifeApp : public Application {
  public:
    // After the framework's class registration: the 3D-controls library, the engine's memory,
    // the view origins, the rule tables, the settings, in that order.
    explicit LifeApp(const char* name);
    // Frees the engine's memory and saves the settings before the framework deletes the main
    // window object and releases the library.
    ~LifeApp() override;

  protected:
    void init_main_window() override;
};

// The program's main routine: the application object's whole life. Returns the exit code.
int life_main();

}  // namespace morvel
