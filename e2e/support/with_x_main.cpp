// morvel-with-x: runs a command on a private Xvfb display, with no window manager or with a
// light one, as the end-to-end tests start their own:
//
//     morvel-with-x [--wm none|openbox|twm] COMMAND [ARG...]
//
// The server and the window manager are those of e2e/support/x_server.h: a display number far
// from the ones people pick, a server that counts as ours once its lock names it and it answers,
// and a failure that says why when Xvfb is missing or will not start. The command gets DISPLAY,
// Qt's X11 platform, its own XDG_CONFIG_HOME and XDG_RUNTIME_DIR, and none of the session's
// buses; its exit status is the starter's.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/process.h"
#include "e2e/support/x_server.h"

namespace {

int usage() {
    std::cerr << "usage: morvel-with-x [--wm none|openbox|twm] COMMAND [ARG...]\n";
    return 2;
}

std::optional<e2e::WindowManagerKind> window_manager_named(const std::string& name) {
    for (e2e::WindowManagerKind kind :
         {e2e::WindowManagerKind::none, e2e::WindowManagerKind::openbox,
          e2e::WindowManagerKind::twm}) {
        if (name == e2e::name_of(kind))
            return kind;
    }
    return std::nullopt;
}

// Runs the command with this process's standard output and error until it ends; its exit
// status, or 128 plus the signal that ended it, as a shell gives it.
int run(const std::vector<std::string>& argv, const e2e::Environment& environment) {
    e2e::ChildProcess::Start start;
    start.argv = argv;
    start.environment = environment;
    start.shares_output = true;
    e2e::ChildProcess command(start);
    std::optional<e2e::ExitStatus> status;
    while (!status)
        status = command.wait_for_exit(e2e::milliseconds(60000));
    return status->exited ? status->code : 128 + status->code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> command(argv + 1, argv + argc);
    e2e::WindowManagerKind kind = e2e::WindowManagerKind::none;
    if (!command.empty() && command[0] == "--wm") {
        if (command.size() < 2)
            return usage();
        const std::optional<e2e::WindowManagerKind> named = window_manager_named(command[1]);
        if (!named) {
            std::cerr << "morvel-with-x: unknown window manager '" << command[1] << "'\n";
            return 2;
        }
        kind = *named;
        command.erase(command.begin(), command.begin() + 2);
    }
    if (command.empty())
        return usage();

    std::string folder_template =
        (std::filesystem::temp_directory_path() / "morvel-with-x.XXXXXX").string();
    if (!mkdtemp(folder_template.data())) {
        std::cerr << "morvel-with-x: cannot make a folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::filesystem::path folder = folder_template;
    int status = 1;
    try {
        const std::filesystem::path config = folder / "config";
        const std::filesystem::path runtime = folder / "runtime";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        const e2e::XServer server(folder);
        const e2e::Environment environment = e2e::program_environment_on(server, config, runtime);
        const e2e::WindowManager manager(kind, environment, folder);
        status = run(command, environment);
    } catch (const std::exception& failure) {
        std::cerr << "morvel-with-x: " << failure.what() << "\n";
        for (const char* log : {"xvfb.err", "openbox.err", "twm.err"}) {
            const std::filesystem::path path = folder / log;
            std::error_code missing;
            if (std::filesystem::file_size(path, missing) > 0 && !missing)
                std::cerr << "--- " << log << ":\n" << std::ifstream(path).rdbuf() << "\n";
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
