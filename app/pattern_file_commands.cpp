#include "app/main_window.h"

namespace morvel {

// FIXME: Open, Save and File Info (the file dialogs with templates 7 and 3, the File Info dialog
// with template 4, the pattern reader and writer behind them) are not wired yet; the commands do
// nothing until they are.
void MainWindow::open_pattern_command() {}
void MainWindow::open_pattern_at_cursor() {}
void MainWindow::save_pattern_command() {}
void MainWindow::file_info_command() {}

}  // namespace morvel
