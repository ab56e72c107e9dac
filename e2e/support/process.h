#pragma once
// Child processes for the end-to-end tests: short commands whose output is wanted (xdotool,
// import, tesseract), and long-running ones (the X server, a window manager, the program under
// test) that are stopped when their owner goes, whatever happened in the test.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

using std::chrono::milliseconds;

// How long the tests wait for something a person would see happen at once: long, since the
// machines that run them may be heavily loaded, and it costs time only when a test fails.
inline constexpr milliseconds patience(30000);

// The variables a child starts with; starts as a copy of this process's environment.
class Environment {
public:
    static Environment inherited();
    void set(const std::string& name, const std::string& value) { variables_[name] = value; }
    void unset(const std::string& name) { variables_.erase(name); }
    std::optional<std::string> get(const std::string& name) const;
    std::vector<std::string> entries() const;

private:
    std::map<std::string, std::string> variables_;
};

// How a process ended: its exit code, or the signal that ended it.
struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // the exit code, or the signal number
    static ExitStatus from_wait_status(int status);
    bool operator==(const ExitStatus&) const = default;
};
inline ExitStatus exit_code(int code) {
    return {true, code};
}
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

struct CommandResult {
    std::optional<ExitStatus> status;  // empty: killed after its time ran out
    std::string output;                // standard output
    std::string errors;                // standard error
    bool succeeded() const { return status == exit_code(0); }
};

// Runs argv[0] (looked up in PATH) to its end, killing it after the timeout.
CommandResult run_command(const std::vector<std::string>& argv, const Environment& environment,
                          milliseconds timeout = patience);

// A process that runs while its object lives. Its output goes to two log files. It is killed
// (SIGKILL) when the object goes and it still runs; the kernel also kills it when this test
// process dies first, so that no server or program outlives a crashed test.
// A limit the child gets before it executes (setrlimit: RLIMIT_AS, RLIMIT_FSIZE, ...), soft and
// hard alike.
struct ResourceLimit {
    int resource = 0;
    rlim_t value = 0;
};

class ChildProcess {
public:
    struct Start {
        std::vector<std::string> argv;
        Environment environment = Environment::inherited();
        std::filesystem::path working_directory;  // empty: this process's own
        std::filesystem::path log_prefix;         // PREFIX.out and PREFIX.err; empty: /dev/null
        bool shares_output = false;  // writes to this process's standard output and error instead
        std::vector<ResourceLimit> limits;
    };
    explicit ChildProcess(const Start& start);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The status once the process has ended within the timeout; empty while it still runs.
    std::optional<ExitStatus> wait_for_exit(milliseconds timeout);
    // Asks with SIGTERM, then kills with SIGKILL after the grace period; returns the status.
    ExitStatus stop(milliseconds grace = milliseconds(2000));
    // User plus system CPU time in clock ticks so far, from /proc/PID/stat.
    long cpu_ticks() const;

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

// Fields 14 and 15 (user and system ticks) of a /proc/PID/stat line, whose second field, the
// command name in parentheses, may itself hold blanks and parentheses; -1 for a malformed line.
long cpu_ticks_of_stat_line(const std::string& line);

// Polls the condition every interval until it holds or the timeout has passed.
template <typename Condition>
bool wait_until(Condition condition, milliseconds timeout,
                milliseconds interval = milliseconds(50));

void sleep_for(milliseconds duration);

}  // namespace e2e

#include <thread>

template <typename Condition>
bool e2e::wait_until(Condition condition, milliseconds timeout, milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}
