/*
 * Sets up the engine and its tables when the application object is made and takes them down when
 * it goes; life_main holds that object on the stack, so the destructor runs after the message loop
 * has returned.
 */
#include "app/life_app.h"

#include "app/main_window.h"
#include "app/settings.h"
#include "display/display_state.h"
#include "display/window_engine_ui.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "framework/framework_state.h"

namespace morvel {
namespace {

// About the middle of the unsigned 32-bit range (2^31 is 2147483648), far from where coordinates
// wrap.
constexpr std::uint32_t start_origin = 2100000000;

}  // namespace

LifeApp::LifeApp(const char* name) : Application(name) {
    load_3d_controls();
    install_window_engine_ui();
    plane_init();
    view_x = start_origin;
    view_y = start_origin;
    boxes_view_x = start_origin;
    boxes_view_y = start_origin;
    build_rule_tables();
    load_settings();
}

LifeApp::~LifeApp() {
    plane_shutdown();
    save_settings();
}

void LifeApp::init_main_window() {
    main_window = new MainWindow();
}

int life_main() {
    LifeApp app("Morvel");
    return app.run();
}

}  // namespace morvel
