#pragma once
// A private X server (Xvfb) for one test, and optionally a window manager on it.
//
// Several test programs run at once (ctest -j, other builds on the machine), so the display
// number is taken at random from a range that people do not pick by hand, and the server counts
// as ours only when its lock file names our process and it answers xdpyinfo.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "e2e/support/process.h"

namespace e2e {

struct ScreenSize {
    int width = 1280;
    int height = 1024;
};

class XServer {
public:
  // Starts Xvfb; throws std::runtime_error when Xvfb is not installed or no server could be
  // started. Its log goes to LOG_DIRECTORY/xvfb.err.
  XServer(const std::filesystem::path& log_directory, ScreenSize size = {});
  ~XServer();

  int number() const { return number_; }
  std::string display() const { return ":" + std::to_string(number_); }
  ScreenSize size() const { return size_; }
  // This process's environment with DISPLAY set to this server.
  Environment environment() const;
  bool running() { return process_->running(); }

private:
    bool try_start(int number, const std::filesystem::path& log_directory);

    ScreenSize size_;
    int number_ = -1;
    std::unique_ptr<ChildProcess> process_;
};

// The environment of a program on SERVER: DISPLAY, Qt's X11 platform (a QT_QPA_PLATFORM=offscreen
// of the test run does not reach it), fresh XDG_CONFIG_HOME and XDG_RUNTIME_DIR, and none of the
// session's buses, which Qt would otherwise talk to for accessibility and file dialogs.
Environment program_environment_on(const XServer& server, const std::filesystem::path& config_home,
                                   const std::filesystem::path& runtime_directory);

enum class WindowManagerKind { none, openbox, twm };
const char* name_of(WindowManagerKind kind);
// Test names and failure messages show a window manager by its name.
void PrintTo(WindowManagerKind kind, std::ostream* out);

// A window manager on a server; stopped when the object goes (before the server).
class WindowManager {
public:
    // Starts the window manager and waits until it manages the screen; throws on failure.
    // ENVIRONMENT carries DISPLAY and the test's fresh XDG_CONFIG_HOME.
    WindowManager(WindowManagerKind kind, const Environment& environment,
                  const std::filesystem::path& log_directory);
    ~WindowManager();

    WindowManagerKind kind() const { return kind_; }

private:
    WindowManagerKind kind_;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace e2e
