#include "base/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>

namespace morvel {
namespace {

BeforeReplaceHook before_replace_hook = nullptr;

// The same limit as the kernel's for following links during a lookup.
constexpr int max_link_hops = 40;

ReplaceResult failed(ReplaceFailure failure, int system_error, const std::string& target) {
    return ReplaceResult{failure, system_error, target};
}

std::string directory_part(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows `path` through symbolic links to the name a write lands on, which need not exist yet
// (a dangling link names the file to create). Returns 0 or the errno that stopped it.
int follow_links(std::string& path) {
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return 0;  // a missing name is a new file; a missing directory fails at its opening
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(length) == sizeof link) {
            return ENAMETOOLONG;
        }
        const std::string destination(link, static_cast<std::size_t>(length));
        path = destination[0] == '/' ? destination : directory_part(path) + destination;
        if (path.size() >= PATH_MAX) {
            return ENAMETOOLONG;
        }
    }
    return ELOOP;
}

// A hidden name beside the target: "." and as much of the target's name as leaves room for the
// random part within the longest name a directory takes.
std::string temporary_name_for(const std::string& name) {
    static std::mt19937 generator{std::random_device{}()};
    constexpr const char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t random_length = 8;
    const std::size_t kept = std::min(name.size(), std::size_t{NAME_MAX} - 2 - random_length);
    std::string temporary = "." + name.substr(0, kept) + ".";
    for (std::size_t i = 0; i < random_length; ++i) {
        temporary += letters[generator() % (sizeof letters - 1)];
    }
    return temporary;
}

int create_temporary(int directory, const std::string& name, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name_for(name);
        const int descriptor =
            openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

mode_t mode_for_new_file() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

// The target as it is now: absent, or a regular file this process may write, whose status is
// then in `existing`. Opening it for writing (without truncating) is the one check that answers
// exactly as a plain save would: permission bits, access lists, read-only mounts and immutable
// files all count, for root too. Its type is checked before, so that no device or pipe is opened.
ReplaceResult check_target(int directory, const std::string& name, const std::string& target,
                           bool& exists, struct stat& existing) {
    exists = fstatat(directory, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists) {
        return errno == ENOENT ? ReplaceResult{ReplaceFailure::none, 0, target}
                               : failed(ReplaceFailure::may_not_write, errno, target);
    }
    if (!S_ISREG(existing.st_mode)) {
        return failed(ReplaceFailure::not_a_regular_file, 0, target);
    }
    const Descriptor probe(
        openat(directory, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (probe.get() < 0) {
        return failed(ReplaceFailure::may_not_write, errno, target);
    }
    if (fstat(probe.get(), &existing) != 0 || !S_ISREG(existing.st_mode)) {
        return failed(ReplaceFailure::not_a_regular_file, 0, target);
    }
    return ReplaceResult{ReplaceFailure::none, 0, target};
}

// Gives the new file the old one's owner, group and permission bits (in that order, since a
// change of owner clears the set-user-id bit), or 0666 less the umask when there was none.
ReplaceResult take_over_status(int descriptor, bool exists, const struct stat& existing,
                               const std::string& target) {
    if (exists) {
        struct stat created {};
        if (fstat(descriptor, &created) != 0) {
            return failed(ReplaceFailure::cannot_keep_owner, errno, target);
        }
        if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
            fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
            return failed(ReplaceFailure::cannot_keep_owner, errno, target);
        }
    }
    const mode_t mode = exists ? existing.st_mode & 07777 : mode_for_new_file();
    if (fchmod(descriptor, mode) != 0) {
        return failed(ReplaceFailure::cannot_keep_owner, errno, target);
    }
    return ReplaceResult{ReplaceFailure::none, 0, target};
}

// A write beyond the file size limit (ulimit -f) fails with EFBIG and also raises SIGXFSZ, whose
// default action ends the process with the file half written. While an object of this class
// lives the signal is held back on this thread; what came meanwhile is taken off again at the
// end, so that the limit is one more failed write. A caller that held the signal back itself
// keeps it pending.
class FileSizeSignalHeld {
  public:
    FileSizeSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    }
    ~FileSizeSignalHeld() {
        const int saved_errno = errno;
        sigset_t pending;
        if (sigismember(&previous_, SIGXFSZ) == 0 && sigpending(&pending) == 0 &&
            sigismember(&pending, SIGXFSZ) == 1) {
            const timespec no_wait{0, 0};
            while (sigtimedwait(&signal_, nullptr, &no_wait) == SIGXFSZ) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = saved_errno;
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

  private:
    sigset_t signal_;
    sigset_t previous_;
};

ReplaceResult write_content_to(int descriptor, const std::function<bool(std::FILE*)>& write_content,
                               const std::string& target) {
    const FileSizeSignalHeld held;
    std::FILE* stream = fdopen(descriptor, "wb");
    if (stream == nullptr) {
        const int error = errno;
        close(descriptor);
        return failed(ReplaceFailure::write_failed, error, target);
    }
    errno = 0;
    bool ok = write_content(stream);
    ok = std::fflush(stream) == 0 && ok;
    ok = std::ferror(stream) == 0 && ok;
    ok = fsync(descriptor) == 0 && ok;
    const int error = errno;
    ok = std::fclose(stream) == 0 && ok;
    return ok ? ReplaceResult{ReplaceFailure::none, 0, target}
              : failed(ReplaceFailure::write_failed, error != 0 ? error : errno, target);
}

}  // namespace

BeforeReplaceHook set_before_replace_hook(BeforeReplaceHook hook) {
    return std::exchange(before_replace_hook, hook);
}

ReplaceResult write_file_replacing(const char* path,
                                   const std::function<bool(std::FILE*)>& write_content) {
    std::string target = path;
    if (const int error = follow_links(target); error != 0) {
        return failed(ReplaceFailure::cannot_follow_link, error, target);
    }
    const std::string directory_path = directory_part(target);
    const std::string name = name_part(target);
    if (name.empty()) {
        return failed(ReplaceFailure::not_a_regular_file, 0, target);
    }
    const Descriptor directory(open(directory_path.empty() ? "." : directory_path.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) {
        return failed(ReplaceFailure::cannot_create_temporary, errno, target);
    }
    bool exists = false;
    struct stat existing {};
    if (ReplaceResult checked = check_target(directory.get(), name, target, exists, existing);
        !checked) {
        return checked;
    }

    std::string temporary;
    Descriptor descriptor(create_temporary(directory.get(), name, temporary));
    if (descriptor.get() < 0) {
        return failed(ReplaceFailure::cannot_create_temporary, errno, target);
    }
    ReplaceResult result = take_over_status(descriptor.get(), exists, existing, target);
    if (result) {
        result = write_content_to(descriptor.release(), write_content, target);
    }
    if (result && before_replace_hook != nullptr &&
        !before_replace_hook((directory_path + temporary).c_str())) {
        result = failed(ReplaceFailure::write_failed, 0, target);
    }
    if (result &&
        renameat(directory.get(), temporary.c_str(), directory.get(), name.c_str()) != 0) {
        result = failed(ReplaceFailure::cannot_replace, errno, target);
    }
    if (!result) {
        unlinkat(directory.get(), temporary.c_str(), 0);
        return result;
    }
    // The rename itself reaches the disk with the directory; the new file is in place either way.
    fsync(directory.get());
    return result;
}

std::string describe_replace_failure(const ReplaceResult& result) {
    const std::string reason = result.system_error != 0 ? std::strerror(result.system_error) : "";
    switch (result.failure) {
        case ReplaceFailure::none:
            return "saved";
        case ReplaceFailure::not_a_regular_file:
            return "is not a regular file";
        case ReplaceFailure::may_not_write:
            return reason;
        case ReplaceFailure::cannot_keep_owner:
            return "cannot keep the file's owner and permissions: " + reason;
        case ReplaceFailure::cannot_follow_link:
            return "cannot follow the symbolic link: " + reason;
        case ReplaceFailure::cannot_create_temporary:
            return "cannot create a file beside it: " + reason;
        case ReplaceFailure::write_failed:
            return reason.empty() ? "writing failed" : "writing failed: " + reason;
        case ReplaceFailure::cannot_replace:
            return "cannot replace it: " + reason;
    }
    return reason;
}

}  // namespace morvel
