#pragma once
// The fixture of every end-to-end test: a private X server, optionally a window manager, and
// the programs under test, all stopped at the end of the test whatever happened.
//
// Each test gets a fresh folder build/e2e-artifacts/SUITE.TEST/ (kept after the run, to look
// at) with config/ (XDG_CONFIG_HOME of the program), runtime/ (XDG_RUNTIME_DIR, mode 700), work/
// (its working directory), screens/ (screenshots) and logs/ (standard output and error of the
// programs, the server and the window manager).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/desktop.h"
#include "e2e/support/process.h"
#include "e2e/support/x_server.h"

namespace e2e {

class E2eTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a window manager; call it before starting the program.
    void start_window_manager(WindowManagerKind kind);
    // Starts BINARY with ARGUMENTS on the test's display, with its fresh folders, on Qt's X11
    // platform (a QT_QPA_PLATFORM=offscreen of the test run does not reach it), under LIMITS.
    ChildProcess& start_program(const std::filesystem::path& binary,
                                const std::vector<std::string>& arguments = {},
                                const std::vector<ResourceLimit>& limits = {});
    // The environment start_program gives a program, for tests that start one themselves.
    Environment program_environment() const;

    Desktop& desktop() { return *desktop_; }
    XServer& server() { return *server_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path config_home() const { return folder_ / "config"; }
    std::filesystem::path runtime_directory() const { return folder_ / "runtime"; }
    std::filesystem::path work_directory() const { return folder_ / "work"; }
    std::filesystem::path log_directory() const { return folder_ / "logs"; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<WindowManager> window_manager_;
    std::unique_ptr<Desktop> desktop_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    std::vector<std::filesystem::path> program_logs_;
};

// A file's whole contents, or an empty string when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace e2e
