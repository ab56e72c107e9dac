#include "base/replace_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace morvel {
namespace {

namespace fs = std::filesystem;

// The user a test becomes when it runs as root and needs one that may not write root's files.
constexpr uid_t ordinary_user = 65534;
constexpr gid_t ordinary_group = 65534;

std::string read_text(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& path, const std::string& content) {
    std::ofstream stream(path, std::ios::binary);
    stream << content;
}

ReplaceResult save(const fs::path& path, const std::string& content) {
    return write_file_replacing(path.c_str(), [&content](std::FILE* stream) {
        return std::fwrite(content.data(), 1, content.size(), stream) == content.size();
    });
}

class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/morvel-replace-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        directory = name;
        // Open to everyone, so that a test running as another user can create files in it.
        chmod(name, 0777);
    }
    void TearDown() override {
        set_before_replace_hook(nullptr);
        fs::remove_all(directory);
    }

    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path directory;
};

mode_t mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST_F(ReplaceFileTest, CreatesANewFileWithTheModeTheUmaskLeaves) {
    const mode_t previous_mask = umask(027);
    const ReplaceResult result = save(directory / "new.lif", "content");
    umask(previous_mask);
    ASSERT_TRUE(result) << describe_replace_failure(result);
    EXPECT_EQ(read_text(directory / "new.lif"), "content");
    EXPECT_EQ(mode_of(directory / "new.lif"), 0640u);
    EXPECT_EQ(entries(), (std::set<std::string>{"new.lif"}));
}

TEST_F(ReplaceFileTest, ReplacesAFileAndKeepsItsMode) {
    write_text(directory / "old.lif", "previous content, longer than the new one");
    chmod((directory / "old.lif").c_str(), 0604);
    ASSERT_TRUE(save(directory / "old.lif", "new"));
    EXPECT_EQ(read_text(directory / "old.lif"), "new");
    EXPECT_EQ(mode_of(directory / "old.lif"), 0604u);
    EXPECT_EQ(entries(), (std::set<std::string>{"old.lif"}));
}

// Each row makes `link` lead to `file`; the save through `link` must write `file` and leave every
// link as it was.
TEST_F(ReplaceFileTest, WritesThroughSymbolicLinksToTheirFile) {
    struct LinkCase {
        const char* name;
        void (*make)(const fs::path& directory);
        const char* file;
    };
    const LinkCase cases[] = {
        {"relative link into another directory",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             write_text(d / "real/file.lif", "previous");
             fs::create_symlink("real/file.lif", d / "link.lif");
         },
         "real/file.lif"},
        {"chain of an absolute and a relative link",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             write_text(d / "real/file.lif", "previous");
             fs::create_symlink("file.lif", d / "real/inner.lif");
             fs::create_symlink(d / "real/inner.lif", d / "link.lif");
         },
         "real/file.lif"},
        {"dangling link creates the file it names",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             fs::create_symlink("real/file.lif", d / "link.lif");
         },
         "real/file.lif"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(directory);
        const std::set<std::string> before = entries();
        const ReplaceResult result = save(directory / "link.lif", "new");
        ASSERT_TRUE(result) << describe_replace_failure(result);
        EXPECT_EQ(fs::path(result.target), directory / c.file);
        EXPECT_TRUE(fs::is_symlink(directory / "link.lif"));
        EXPECT_EQ(read_text(directory / c.file), "new");
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(fs::directory_iterator(directory / "real")->path().filename(), "file.lif")
            << "the temporary file goes beside the file written";
        fs::remove_all(directory / "real");
        fs::remove(directory / "link.lif");
    }
}

// Renaming over a pipe or a device would succeed and put a plain file in its place; each of these
// must be refused with the thing itself left as it was.
TEST_F(ReplaceFileTest, RefusesATargetThatIsNotARegularFile) {
    ASSERT_EQ(mkfifo((directory / "pipe").c_str(), 0666), 0);
    fs::create_symlink("pipe", directory / "link_to_pipe.lif");
    fs::create_directory(directory / "folder");
    fs::create_symlink("loop_b", directory / "loop_a");
    fs::create_symlink("loop_a", directory / "loop_b");
    // Root makes its own null device here; anyone else links to the system's, which the save
    // must not touch either.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod((directory / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else {
        fs::create_symlink("/dev/null", directory / "device");
    }
    struct RefusedCase {
        const char* name;
        ReplaceFailure failure;
        fs::file_type type_after;
        const char* description;
    };
    const RefusedCase cases[] = {
        {"pipe", ReplaceFailure::not_a_regular_file, fs::file_type::fifo, "is not a regular file"},
        {"link_to_pipe.lif", ReplaceFailure::not_a_regular_file, fs::file_type::fifo,
         "is not a regular file"},
        {"device", ReplaceFailure::not_a_regular_file, fs::file_type::character,
         "is not a regular file"},
        {"folder", ReplaceFailure::not_a_regular_file, fs::file_type::directory,
         "is not a regular file"},
        // A loop leads nowhere, so following it finds no type at all.
        {"loop_a", ReplaceFailure::cannot_follow_link, fs::file_type::none,
         "cannot follow the symbolic link: Too many levels of symbolic links"},
    };
    const std::set<std::string> before = entries();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplaceResult result = save(directory / c.name, "new");
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(describe_replace_failure(result), c.description);
        std::error_code ignored;
        EXPECT_EQ(fs::status(directory / c.name, ignored).type(), c.type_after);
        EXPECT_EQ(entries(), before);
    }
    EXPECT_TRUE(fs::is_empty(directory / "folder"));
}

// Runs `action` in a child process as a user that may not write the test's files: root becomes
// the ordinary user; anyone else stays who they are, for whom the read-only case is the same.
// Returns the child's exit status (its ReplaceFailure), or -1 when it could not change users.
int in_child_as_ordinary_user(ReplaceFailure (*action)(const fs::path&), const fs::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 ||
                               setresgid(ordinary_group, ordinary_group, ordinary_group) != 0 ||
                               setresuid(ordinary_user, ordinary_user, ordinary_user) != 0)) {
            _exit(100);
        }
        _exit(static_cast<int>(action(file)));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 100) {
        return -1;
    }
    return WEXITSTATUS(status);
}

ReplaceFailure save_new_content(const fs::path& file) {
    return save(file, "new").failure;
}

// The directory would let a rename replace these files; a plain save could not open them for
// writing, and neither may this. The read-only file is meaningful for every user; the other two
// rows need a file of another user and so run only as root (whose child is then that other user).
TEST_F(ReplaceFileTest, RefusesAFileItMayNotWriteAndKeepsIt) {
    struct MayNotWriteCase {
        const char* name;
        mode_t mode;
        bool needs_root;
        ReplaceFailure failure;
    };
    const MayNotWriteCase cases[] = {
        {"read_only.lif", 0444, false, ReplaceFailure::may_not_write},
        {"another_users.lif", 0644, true, ReplaceFailure::may_not_write},
        {"another_users_but_writable.lif", 0666, true, ReplaceFailure::cannot_keep_owner},
    };
    for (const MayNotWriteCase& c : cases) {
        if (c.needs_root && geteuid() != 0) {
            continue;
        }
        SCOPED_TRACE(c.name);
        write_text(directory / c.name, "previous");
        chmod((directory / c.name).c_str(), c.mode);
        struct stat before {};
        ASSERT_EQ(stat((directory / c.name).c_str(), &before), 0);
        const std::set<std::string> names = entries();

        EXPECT_EQ(in_child_as_ordinary_user(save_new_content, directory / c.name),
                  static_cast<int>(c.failure));

        struct stat after {};
        ASSERT_EQ(stat((directory / c.name).c_str(), &after), 0);
        EXPECT_EQ(read_text(directory / c.name), "previous");
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(entries(), names) << "a temporary file was left behind";
    }
}

// Root saving another user's file (a settings file under sudo, say) must not take it over.
TEST_F(ReplaceFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file another owner";
    }
    const fs::path file = directory / "theirs.lif";
    write_text(file, "previous");
    ASSERT_EQ(chown(file.c_str(), ordinary_user, ordinary_group), 0);
    chmod(file.c_str(), 0620);
    ASSERT_TRUE(save(file, "new"));
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(status.st_uid, ordinary_user);
    EXPECT_EQ(status.st_gid, ordinary_group);
    EXPECT_EQ(status.st_mode & 07777, 0620u);
}

TEST_F(ReplaceFileTest, NameOfTheLongestLengthIsCreatedAndReplaced) {
    const std::string longest(NAME_MAX, 'n');
    ASSERT_TRUE(save(directory / longest, "first"));
    ASSERT_TRUE(save(directory / longest, "second"));
    EXPECT_EQ(read_text(directory / longest), "second");
    EXPECT_EQ(entries(), (std::set<std::string>{longest}));
}

TEST_F(ReplaceFileTest, FailuresLeaveThePreviousFileAndNoTemporary) {
    const fs::path file = directory / "kept.lif";
    write_text(file, "previous");
    struct FailureCase {
        const char* name;
        fs::path target;
        bool content_written;
        BeforeReplaceHook hook;
        ReplaceFailure failure;
    };
    const FailureCase cases[] = {
        {"content fails to write", file, false, nullptr, ReplaceFailure::write_failed},
        {"failure after the close, before the rename", file, true,
         [](const char*) { return false; }, ReplaceFailure::write_failed},
        {"directory does not exist", directory / "missing/new.lif", true, nullptr,
         ReplaceFailure::cannot_create_temporary},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_before_replace_hook(c.hook);
        const bool written = c.content_written;
        const ReplaceResult result =
            write_file_replacing(c.target.c_str(), [written](std::FILE* s) {
                std::fputs("half", s);
                return written;
            });
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(read_text(file), "previous");
        EXPECT_EQ(entries(), (std::set<std::string>{"kept.lif"}));
    }
    EXPECT_EQ(describe_replace_failure(save(directory / "missing/new.lif", "x")),
              "cannot create a file beside it: No such file or directory");
}

// What a save in a child process under a limit of the system saw: how the child ended, the
// reason the save gave, the target's content and the files left in its directory afterwards.
struct SaveUnderLimit {
    bool ended_normally = false;
    std::string reason;
    std::string content_after;
    std::string entries_after;
};

// Runs `prepare` in a child, then saves `content` over `target` there and reports back through
// a pipe; the child's changes (limits, mounts) end with it. `prepare` returns false when the
// limit cannot be had here, which the report's reason then says.
SaveUnderLimit save_in_child(bool (*prepare)(const fs::path& directory), const fs::path& target,
                             const std::string& content) {
    int report[2];
    if (pipe(report) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::ostringstream out;
        if (!prepare(target.parent_path())) {
            out << "cannot be prepared here";
        } else {
            out << describe_replace_failure(save(target, content)) << '\n'
                << read_text(target) << '\n';
            for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path())) {
                out << entry.path().filename().string() << ' ';
            }
        }
        const std::string text = out.str();
        const bool sent = write(report[1], text.data(), text.size()) ==
                          static_cast<ssize_t>(text.size());
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(report[0]);
    int status = 0;
    SaveUnderLimit seen;
    seen.ended_normally = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                          WEXITSTATUS(status) == 0;
    std::istringstream lines(text);
    std::getline(lines, seen.reason);
    std::getline(lines, seen.content_after);
    std::getline(lines, seen.entries_after);
    return seen;
}

bool limit_file_size_to(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A mount namespace of the child's own, so that what it mounts is gone when it ends.
bool own_mounts() {
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Each row is a way the system refuses to take the new content; the old file must stay whole,
// the temporary file must go, and the process must live on to say why. The limits are set in a
// child: a file size limit (what ulimit -f sets), a full disk (a small memory file system) and a
// target that cannot be renamed over (a mount point). The last two need the right to mount, and
// are left out where the tests run without it.
TEST_F(ReplaceFileTest, LimitsOfTheSystemAreFailedSavesThatKeepTheOldFile) {
    struct LimitCase {
        const char* name;
        bool (*prepare)(const fs::path& directory);
        std::size_t content_size;
        const char* reason;
        bool needs_mounts;
    };
    const LimitCase cases[] = {
        {"file size limit of nothing", [](const fs::path&) { return limit_file_size_to(0); },
         1000, "writing failed: File too large", false},
        {"file size limit inside the content",
         [](const fs::path&) { return limit_file_size_to(100); }, 100000,
         "writing failed: File too large", false},
        {"full disk",
         [](const fs::path& d) {
             // The old file takes one of the three pages of the disk.
             return own_mounts() &&
                    mount("tmpfs", d.c_str(), "tmpfs", 0, "size=12k,mode=0777") == 0 &&
                    (write_text(d / "kept.lif", "previous"), true);
         },
         100000, "writing failed: No space left on device", true},
        {"target is a mount point",
         [](const fs::path& d) {
             return own_mounts() &&
                    mount((d / "kept.lif").c_str(), (d / "kept.lif").c_str(), "none", MS_BIND,
                          nullptr) == 0;
         },
         1000, "cannot replace it: Device or resource busy", true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(directory / "kept.lif", "previous");
        const SaveUnderLimit seen =
            save_in_child(c.prepare, directory / "kept.lif", std::string(c.content_size, 'x'));
        ASSERT_TRUE(seen.ended_normally) << "the save ended the process";
        if (seen.reason == "cannot be prepared here" && c.needs_mounts) {
            std::printf("[ SKIPPED  ] %s: needs the right to mount\n", c.name);
            continue;
        }
        EXPECT_EQ(seen.reason, c.reason);
        EXPECT_EQ(seen.content_after, "previous");
        EXPECT_EQ(seen.entries_after, "kept.lif ") << "a temporary file was left behind";
        EXPECT_EQ(read_text(directory / "kept.lif"), "previous");
        EXPECT_EQ(entries(), (std::set<std::string>{"kept.lif"}));
    }
}

}  // namespace
}  // namespace morvel
