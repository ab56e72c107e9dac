/*
 * Executes an About box built on the stack, parented to the main window.
 */
#include "app/about_dialog.h"
#include "app/main_window.h"

namespace morvel {

void MainWindow::show_about_box() {
    AboutDialog about(this);
    about.execute();
}

}  // namespace morvel
