#include "app/main_window.h"
#include "app/options_dialog.h"

namespace morvel {

// The run goes on behind the dialog; what OK changes takes effect at the next tick.
void MainWindow::show_options_dialog() {
    OptionsDialog options(this);
    options.execute();
}

}  // namespace morvel
