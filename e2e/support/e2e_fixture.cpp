/*
 * Gives a test its own folders, X server and programs. SetUp makes the folders first, then the
 * server that logs into them, then the desktop that needs the server's environment;
 * start_window_manager and start_program build on these. After a failure TearDown takes a
 * screenshot, stops the processes and prints the programs' error logs.
 */
#include "e2e/support/e2e_fixture.h"

#include <fstream>
#include <iostream>
#include <sstream>

#ifndef MORVEL_E2E_ARTIFACTS
#error "MORVEL_E2E_ARTIFACTS must name the folder for the tests' files"
#endif

namespace e2e {

namespace {

// SUITE.TEST, with the '/' of parameterised names made harmless for a folder name.
std::string test_folder_name() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // The parameterised test Sizes/Grid.Draws/3 becomes Sizes_Grid.Draws_3, one folder instead of
    // three nested ones.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

}  // namespace

void E2eTest::SetUp() {
    folder_ = std::filesystem::path(MORVEL_E2E_ARTIFACTS) / test_folder_name();
    std::filesystem::remove_all(folder_);
    for (const std::filesystem::path& folder :
         {config_home(), runtime_directory(), work_directory(), log_directory(),
          folder_ / "screens"})
        std::filesystem::create_directories(folder);
    // create_directories leaves the mode to the umask; replace drops the bits of group and others.
    std::filesystem::permissions(runtime_directory(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // program_environment() dereferences server_, so the server comes before the desktop.
    server_ = std::make_unique<XServer>(log_directory());
    desktop_ = std::make_unique<Desktop>(program_environment(), WindowManagerKind::none,
                                         folder_ / "screens");
}

void E2eTest::TearDown() {
    if (HasFailure() && desktop_) {
        // What the screen showed when the test failed, before anything is stopped.
        try {
            desktop_->screenshot(Desktop::root_window, "at-failure");
        } catch (const std::exception& error) {
            std::cerr << "no screenshot at the failure: " << error.what() << "\n";
        }
    }
    // Clients go before the server they are connected to, and the logs are read below once their
    // writers have ended.
    programs_.clear();  // kills what still runs
    window_manager_.reset();
    server_.reset();
    if (HasFailure()) {
        for (const std::filesystem::path& log : program_logs_) {
            const std::string errors = read_file(log.string() + ".err");
            if (!errors.empty())
                std::cerr << "--- " << log.string() << ".err:\n" << errors << "\n";
        }
        std::cerr << "Files of this test: " << folder_.string() << "\n";
    }
}

void E2eTest::start_window_manager(WindowManagerKind kind) {
    window_manager_ = std::make_unique<WindowManager>(kind, program_environment(), log_directory());
    // Replaces the desktop that SetUp made for no window manager, so a reference taken earlier
    // from desktop() no longer holds.
    desktop_ = std::make_unique<Desktop>(program_environment(), kind, folder_ / "screens");
}

Environment E2eTest::program_environment() const {
    return program_environment_on(*server_, config_home(), runtime_directory());
}

ChildProcess& E2eTest::start_program(const std::filesystem::path& binary,
                                     const std::vector<std::string>& arguments,
                                     const std::vector<ResourceLimit>& limits) {
    ChildProcess::Start start;
    start.limits = limits;
    start.argv = {binary.string()};
    start.argv.insert(start.argv.end(), arguments.begin(), arguments.end());
    start.environment = program_environment();
    start.working_directory = work_directory();
    // The count before this start numbers the logs: a second program called app writes app-1.out
    // and app-1.err.
    start.log_prefix =
        log_directory() / (binary.filename().string() + "-" + std::to_string(programs_.size()));
    // Held by pointer, so the returned reference stays good when a later start makes the vector
    // grow.
    programs_.push_back(std::make_unique<ChildProcess>(start));
    program_logs_.push_back(start.log_prefix);
    return *programs_.back();
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace e2e
