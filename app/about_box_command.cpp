#include "app/main_window.h"

namespace morvel {

// FIXME: the About box (dialog template 1 with its animation timer) is not built yet; the
// command does nothing until it is.
void MainWindow::show_about_box() {}

}  // namespace morvel
