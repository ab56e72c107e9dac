#include "app/main_window.h"

namespace morvel {

// FIXME: the Benchmark dialog (dialog template 6) is not built yet; benchmark_command stops the
// run and then calls this, which does nothing until the dialog exists.
void MainWindow::show_benchmark_dialog() {}

}  // namespace morvel
