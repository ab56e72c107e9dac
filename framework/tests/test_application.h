#pragma once
// The application object of the tests of every layer: it registers the program's window class,
// as the program's own does, and puts up no main window; a test creates the windows it needs.

#include "framework/application.h"

namespace morvel::testing_support {

class TestApplication : public Application {
  public:
    explicit TestApplication(const char* name = "Morvel") : Application(name) {}
    using Application::load_3d_controls;

  protected:
    void init_main_window() override {}
};

}  // namespace morvel::testing_support
