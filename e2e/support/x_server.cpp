#include "e2e/support/x_server.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

// People pick low numbers by hand (and a shared machine hands out ranges from 100 on); a test
// takes one far above them.
constexpr int first_display = 600;
constexpr int last_display = 999;
constexpr int start_attempts = 12;
constexpr milliseconds server_start_timeout(15000);
// A window manager on a machine loaded with builds and tests (or with two cores for all of
// them) may take many seconds to manage the screen: waiting costs time only then, a run failed
// for it costs the whole run.
constexpr milliseconds window_manager_start_timeout(90000);

bool display_taken(int number) {
    const std::string n = std::to_string(number);
    return std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
           std::filesystem::exists("/tmp/.X" + n + "-lock");
}

// A program of that name is in one of the folders of PATH.
bool installed(const std::string& name) {
    std::istringstream path(Environment::inherited().get("PATH").value_or(""));
    for (std::string folder; std::getline(path, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// The pid written in the server's lock file, or -1.
long lock_owner(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = -1;
    if (!(lock >> pid))
        return -1;
    return pid;
}

}  // namespace

XServer::XServer(const std::filesystem::path& log_directory, ScreenSize size) : size_(size) {
    if (!installed("Xvfb"))
        throw std::runtime_error(
            "Xvfb is not installed (Debian package xvfb): nothing can run on a private X server");
    std::random_device seed;
    std::mt19937 random(seed() ^ static_cast<unsigned>(getpid()));
    std::uniform_int_distribution<int> pick(first_display, last_display);
    for (int attempt = 0; attempt < start_attempts; ++attempt) {
        const int number = pick(random);
        if (!display_taken(number) && try_start(number, log_directory))
            return;
    }
    throw std::runtime_error("could not start Xvfb on a free display; see " +
                             (log_directory / "xvfb.err").string());
}

// A server that finds its number taken ends at once ("Server is already active"); one that
// comes up writes our pid into the lock file and then answers.
bool XServer::try_start(int number, const std::filesystem::path& log_directory) {
    const std::string display = ":" + std::to_string(number);
    const std::string screen =
        std::to_string(size_.width) + "x" + std::to_string(size_.height) + "x24";
    ChildProcess::Start start;
    start.argv = {"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    start.log_prefix = log_directory / "xvfb";
    auto process = std::make_unique<ChildProcess>(start);
    Environment environment = Environment::inherited();
    environment.set("DISPLAY", display);
    const bool up = wait_until(
        [&] {
            if (!process->running())
                return true;
            return lock_owner(number) == process->pid() &&
                   run_command({"xdpyinfo"}, environment, milliseconds(5000)).succeeded();
        },
        server_start_timeout, milliseconds(50));
    if (!up || !process->running())
        return false;
    number_ = number;
    process_ = std::move(process);
    return true;
}

XServer::~XServer() {
    if (process_)
        process_->stop();
}

Environment XServer::environment() const {
    Environment environment = Environment::inherited();
    environment.set("DISPLAY", display());
    return environment;
}

Environment program_environment_on(const XServer& server, const std::filesystem::path& config_home,
                                   const std::filesystem::path& runtime_directory) {
    Environment environment = server.environment();
    environment.set("XDG_CONFIG_HOME", config_home.string());
    environment.set("XDG_RUNTIME_DIR", runtime_directory.string());
    environment.set("QT_QPA_PLATFORM", "xcb");
    environment.unset("DBUS_SESSION_BUS_ADDRESS");
    environment.unset("WAYLAND_DISPLAY");
    return environment;
}

const char* name_of(WindowManagerKind kind) {
    switch (kind) {
        case WindowManagerKind::none:
            return "none";
        case WindowManagerKind::openbox:
            return "openbox";
        case WindowManagerKind::twm:
            return "twm";
    }
    return "?";
}

void PrintTo(WindowManagerKind kind, std::ostream* out) {
    *out << name_of(kind);
}

WindowManager::WindowManager(WindowManagerKind kind, const Environment& environment,
                             const std::filesystem::path& log_directory)
    : kind_(kind) {
    if (kind == WindowManagerKind::none)
        return;
    ChildProcess::Start start;
    start.environment = environment;
    start.log_prefix = log_directory / name_of(kind);
    if (kind == WindowManagerKind::openbox) {
        start.argv = {"openbox", "--sm-disable"};
    } else {
        // By default twm lets the user place each new window with the mouse, holding the server
        // meanwhile; here windows go where the program puts them.
        const std::filesystem::path configuration = log_directory / "twmrc";
        std::ofstream(configuration) << "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n";
        start.argv = {"twm", "-f", configuration.string()};
    }
    process_ = std::make_unique<ChildProcess>(start);
    bool ready = false;
    if (kind == WindowManagerKind::openbox) {
        // openbox announces itself on the root window once it manages the screen. One that has
        // ended never will: the wait stops at once and says so.
        wait_until(
            [&] {
                if (!process_->running())
                    return true;
                const CommandResult check =
                    run_command({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, environment);
                ready = check.output.find("window id") != std::string::npos;
                return ready;
            },
            window_manager_start_timeout, milliseconds(100));
        if (!ready && !process_->running()) {
            std::ostringstream ended;
            ended << "openbox ended (" << *process_->wait_for_exit(milliseconds(0))
                  << ") before it managed the screen; see " << start.log_prefix.string() << ".err";
            throw std::runtime_error(ended.str());
        }
    } else {
        // twm sets nothing on the root window to wait for; it is up well within this time.
        sleep_for(milliseconds(500));
        ready = process_->running();
    }
    if (!ready)
        throw std::runtime_error(std::string(name_of(kind)) + " did not start; see " +
                                 start.log_prefix.string() + ".err");
}

WindowManager::~WindowManager() {
    if (process_)
        process_->stop();
}

}  // namespace e2e
