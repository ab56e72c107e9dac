/*
 * Starts children with fork and execve and collects their output and exit status. Both run_command
 * and ChildProcess go through spawn; the first reads two pipes until they close or time runs out,
 * the second sends output to files or shared descriptors and is polled. A ChildProcess keeps the
 * result of its one successful waitpid in status_, and running, stop and the destructor look there
 * before they touch the pid again.
 */
#include "e2e/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// The file a command name stands for, looked up in the PATH the child gets.
std::string resolve_executable(const std::string& name, const Environment& environment) {
    if (name.find('/') != std::string::npos)
        return name;
    std::istringstream path(environment.get("PATH").value_or("/usr/local/bin:/usr/bin:/bin"));
    for (std::string directory; std::getline(path, directory, ':');) {
        // An empty entry stands for the current directory: with PATH=:/bin the first candidate for
        // ls is ./ls.
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error("program not found in PATH: " + name);
}

int open_or_throw(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    return fd;
}

// A close-on-exec copy of one of this process's descriptors.
int duplicate_or_throw(int fd) {
    // The copy is at least 3. On 1 or 2 the dup2 in spawn could be a copy onto itself, which
    // leaves close-on-exec set, and the child would lose that stream at execve.
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0)
        throw std::runtime_error(std::string("cannot duplicate a descriptor: ") +
                                 std::strerror(errno));
    return copy;
}

// Forks and executes; the child's standard output and error go to the two descriptors. Every
// descriptor of ours is close-on-exec, so the child keeps only its three.
pid_t spawn(const std::vector<std::string>& argv, const Environment& environment,
            const std::filesystem::path& working_directory, int output_fd, int error_fd,
            const std::vector<ResourceLimit>& limits = {}) {
    if (argv.empty())
        throw std::runtime_error("spawn: no command");
    // The path, the pointer arrays and the strings behind them are made before the fork, since the
    // child must not allocate; they have to stay alive until execve.
    const std::string executable = resolve_executable(argv[0], environment);
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const std::vector<std::string> entries = environment.entries();
    std::vector<char*> variables;
    for (const std::string& entry : entries)
        variables.push_back(const_cast<char*>(entry.c_str()));
    variables.push_back(nullptr);
    const std::string directory = working_directory.string();
    const int input_fd = open_or_throw("/dev/null", O_RDONLY);
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, its death signal can no longer arrive; the
        // changed parent pid shows it.
        if (getppid() != parent)
            _exit(127);
        // dup2 clears close-on-exec on the copy, so these three survive execve.
        dup2(input_fd, 0);
        dup2(output_fd, 1);
        dup2(error_fd, 2);
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(126);
        // Set after the fork, so the test process keeps its own limits. A failed step reaches the
        // parent as an ordinary exit code: 125 for a limit, 126 for the folder, 127 for execve.
        for (const ResourceLimit& limit : limits) {
            const rlimit value{limit.value, limit.value};
            if (setrlimit(limit.resource, &value) != 0)
                _exit(125);
        }
        execve(executable.c_str(), arguments.data(), variables.data());
        _exit(127);
    }
    close(input_fd);
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    return pid;
}

// Waits without a time limit, so callers that cannot count on a normal end send SIGKILL first. An
// interrupted wait is repeated; after another failure status stays as it was.
void reap(pid_t pid, std::optional<ExitStatus>& status) {
    int wait_status = 0;
    pid_t result;
    do {
        result = waitpid(pid, &wait_status, 0);
    } while (result < 0 && errno == EINTR);
    if (result == pid)
        status = ExitStatus::from_wait_status(wait_status);
}

}  // namespace

Environment Environment::inherited() {
    Environment environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Split at the first '=', as a value may hold more: A=b=c gives A and b=c.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            environment.variables_[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return environment;
}

std::optional<std::string> Environment::get(const std::string& name) const {
    const auto found = variables_.find(name);
    if (found == variables_.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> Environment::entries() const {
    std::vector<std::string> result;
    for (const auto& [name, value] : variables_)
        result.push_back(name + "=" + value);
    return result;
}

ExitStatus ExitStatus::from_wait_status(int status) {
    if (WIFEXITED(status))
        return {true, WEXITSTATUS(status)};
    return {false, WTERMSIG(status)};
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    if (status.exited)
        return out << "exit code " << status.code;
    return out << "signal " << status.code << " (" << strsignal(status.code) << ")";
}

CommandResult run_command(const std::vector<std::string>& argv, const Environment& environment,
                          milliseconds timeout) {
    std::array<int, 2> output_pipe{};
    std::array<int, 2> error_pipe{};
    if (pipe2(output_pipe.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (pipe2(error_pipe.data(), O_CLOEXEC) != 0) {
        close(output_pipe[0]);
        close(output_pipe[1]);
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = -1;
    try {
        pid = spawn(argv, environment, {}, output_pipe[1], error_pipe[1]);
    } catch (...) {
        for (int fd : {output_pipe[0], output_pipe[1], error_pipe[0], error_pipe[1]})
            close(fd);
        throw;
    }
    // While this process held a write end, read would report no end of file and the loop would run
    // to its deadline.
    close(output_pipe[1]);
    close(error_pipe[1]);

    CommandResult result;
    std::array<pollfd, 2> reading{pollfd{output_pipe[0], POLLIN, 0}, pollfd{error_pipe[0], POLLIN, 0}};
    std::array<std::string*, 2> sinks{&result.output, &result.errors};
    int open_pipes = 2;
    bool timed_out = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Both pipes are drained together, or a child that fills one while the other is awaited would
    // block in write.
    while (open_pipes > 0) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline -
                                                                   std::chrono::steady_clock::now());
        // A negative timeout would make poll wait without end, so the deadline is tested first.
        // The cast cuts to whole milliseconds: 0.4 ms left becomes 0 and counts as timed out.
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        if (poll(reading.data(), reading.size(), static_cast<int>(left.count())) < 0 &&
            errno != EINTR)
            break;
        for (std::size_t i = 0; i < reading.size(); ++i) {
            // POLLHUP may come with bytes still in the pipe, so it leads to a read too; the pipe
            // is closed once read returns 0 or fails for a reason other than EINTR.
            if (reading[i].fd < 0 || !(reading[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t got = read(reading[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(reading[i].fd);
                // poll skips negative descriptors, so the slot can stay in the array.
                reading[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (const pollfd& entry : reading) {
        if (entry.fd >= 0)
            close(entry.fd);
    }
    if (timed_out)
        kill(pid, SIGKILL);
    std::optional<ExitStatus> status;
    reap(pid, status);
    // After a timeout the status stays empty, though reap got one, so succeeded() is false; the
    // output read so far is kept.
    if (!timed_out)
        result.status = status;
    return result;
}

ChildProcess::ChildProcess(const Start& start) {
    const std::string out_path =
        start.log_prefix.empty() ? "/dev/null" : start.log_prefix.string() + ".out";
    const std::string err_path =
        start.log_prefix.empty() ? "/dev/null" : start.log_prefix.string() + ".err";
    const int output_fd = start.shares_output
                              ? duplicate_or_throw(1)
                              : open_or_throw(out_path, O_WRONLY | O_CREAT | O_TRUNC);
    int error_fd = -1;
    try {
        error_fd = start.shares_output ? duplicate_or_throw(2)
                                       : open_or_throw(err_path, O_WRONLY | O_CREAT | O_TRUNC);
        pid_ = spawn(start.argv, start.environment, start.working_directory, output_fd, error_fd,
                     start.limits);
    } catch (...) {
        close(output_fd);
        if (error_fd >= 0)
            close(error_fd);
        throw;
    }
    close(output_fd);
    close(error_fd);
}

ChildProcess::~ChildProcess() {
    // Once status_ is set the child has been reaped and its pid may belong to another process,
    // which must not be killed.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        reap(pid_, status_);
    }
}

bool ChildProcess::running() {
    if (status_)
        return false;
    int wait_status = 0;
    // WNOHANG gives 0 while the child runs. A successful call reaps it, so the status must be kept
    // now: a second waitpid could not get it.
    if (waitpid(pid_, &wait_status, WNOHANG) == pid_) {
        status_ = ExitStatus::from_wait_status(wait_status);
        return false;
    }
    return true;
}

std::optional<ExitStatus> ChildProcess::wait_for_exit(milliseconds timeout) {
    // running() fills status_ as a side effect. wait_until tests before it looks at the clock, so
    // a zero timeout still checks once.
    wait_until([this] { return !running(); }, timeout, milliseconds(20));
    return status_;
}

ExitStatus ChildProcess::stop(milliseconds grace) {
    if (running()) {
        kill(pid_, SIGTERM);
        if (!wait_for_exit(grace)) {
            kill(pid_, SIGKILL);
            reap(pid_, status_);
        }
    }
    return *status_;
}

long cpu_ticks_of_stat_line(const std::string& line) {
    // In "7 (a) b) S 1" the last ')' is the one after b, so the rest starts at the state S; a
    // search from the left would stop inside the name.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos)
        return -1;
    // After the name come field 3 (state) onwards; user and system time are fields 14 and 15.
    std::istringstream fields(line.substr(name_end + 1));
    std::string field;
    long user = -1;
    long system = -1;
    // With 120 in field 14 and 30 in field 15 the result is 150; a line that ends early leaves a
    // -1 and gives -1.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            user = std::strtol(field.c_str(), nullptr, 10);
        if (number == 15)
            system = std::strtol(field.c_str(), nullptr, 10);
    }
    if (user < 0 || system < 0)
        return -1;
    return user + system;
}

long ChildProcess::cpu_ticks() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    // The entry in /proc is gone once the child is reaped.
    if (!std::getline(stat, line))
        return -1;
    return cpu_ticks_of_stat_line(line);
}

void sleep_for(milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace e2e
