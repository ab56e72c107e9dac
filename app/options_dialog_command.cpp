#include "app/main_window.h"

namespace morvel {

// FIXME: the Options dialog (dialog template 2: rule, frame delay, colours, 3D cells, colour
// advance) is not built yet; the command does nothing until it is. The run goes on behind it.
void MainWindow::show_options_dialog() {}

}  // namespace morvel
