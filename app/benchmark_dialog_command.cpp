#include "app/benchmark_dialog.h"
#include "app/main_window.h"

namespace morvel {

// benchmark_command has stopped the run before this opens the dialog.
void MainWindow::show_benchmark_dialog() {
    BenchmarkDialog benchmark(this);
    benchmark.execute();
}

}  // namespace morvel
