/*
 * Saves a pattern of one cell to targets of many kinds and checks what a user would notice: the
 * result, the bytes on disk and the recorded window calls. Counting the directory's entries shows
 * whether a temporary file stayed behind. A hook that runs between writing the temporary file and
 * the rename lets tests look at that moment or make it fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/replace_file.h"
#include "patterns/pattern_info.h"
#include "patterns/pattern_writer.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// The call as the recording ui notes it down. Tests compare the whole list of calls, so a title
// set after a failed save would show as well.
const std::string failure_message =
    "message_box owner=main icon=none caption= text=Unable to save file";
// The comment is empty here, yet its line is still written, with the blank after #C.
const std::string single_cell_file =
    "#N Dot\r\n#O lab Mon Jan 03 10:20:30 1994\r\n#C \r\n#P\r\n*\r\n";

class SaveTest : public PatternTest {
  protected:
    void SetUp() override {
        // The base class goes first, so that the cell and the name are set on the state it has
        // prepared.
        PatternTest::SetUp();
        set_cells({{10, 10}});
        assign_bounded(file_description, file_description_size, "Dot", 3);
    }
    std::size_t entries_in_directory() const {
        // Counts direct entries only; files inside a subdirectory are not included.
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()));
    }
};

TEST_F(SaveTest, WritesTheFileAndTitlesTheWindowWithTheName) {
    ASSERT_TRUE(save_pattern(path("dot.lif").c_str()));
    EXPECT_EQ(read_file(path("dot.lif")), single_cell_file);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"set_title main Morvel - Dot"}));
    EXPECT_EQ(entries_in_directory(), 1u);
}

TEST_F(SaveTest, TitleShowsTheFullPathWithoutAName) {
    file_description[0] = '\0';
    ASSERT_TRUE(save_pattern(path("dot").c_str()));
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"set_title main Morvel - " + path("dot")}));
}

TEST_F(SaveTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    write("dot.lif", "old content that is longer than the new one, to see it truncated.....");
    // A mode that a new file would not get under the usual umasks 022 or 077, so it can only have
    // come from the old file.
    chmod(path("dot.lif").c_str(), 0640);
    ASSERT_TRUE(save_pattern(path("dot.lif").c_str()));
    EXPECT_EQ(read_file(path("dot.lif")), single_cell_file);
    struct stat status {};
    ASSERT_EQ(stat(path("dot.lif").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(SaveTest, FailuresLeaveThePreviousFileUntouchedAndSaySo) {
    std::filesystem::create_directory(directory / "a_directory");
    write("a_directory/inside", "kept");
    write("kept.lif", "previous");
    struct FailureCase {
        const char* name;
        std::string target;
        BeforeReplaceHook hook;
    };
    // Returning false stops the save when the new content is already written but not yet in place.
    const BeforeReplaceHook fail_before_rename = [](const char*) { return false; };
    const FailureCase cases[] = {
        {"TargetIsADirectory", path("a_directory"), nullptr},
        {"DirectoryDoesNotExist", path("missing/dot.lif"), nullptr},
        {"FailureBetweenWritingAndRename", path("kept.lif"), fail_before_rename},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui.calls.clear();
        // Set in each round, so that a case with nullptr runs without a hook.
        set_before_replace_hook(c.hook);
        EXPECT_FALSE(save_pattern(c.target.c_str()));
        EXPECT_EQ(ui.calls, (std::vector<std::string>{failure_message}));
        EXPECT_EQ(read_file(path("kept.lif")), "previous");
        EXPECT_EQ(read_file(path("a_directory/inside")), "kept");
        // The two are a_directory and kept.lif.
        EXPECT_EQ(entries_in_directory(), 2u) << "a temporary file was left behind";
    }
}

// A rename would put a plain file in place of the pipe or the device and report success.
TEST_F(SaveTest, TargetThatIsNotARegularFileIsRefusedAndKept) {
    ASSERT_EQ(mkfifo(path("pipe.lif").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe.lif", directory / "link_to_pipe.lif");
    // Making a device node needs root. An ordinary user gets a link to the existing device
    // instead, and is_character_file below follows it, so both ways pass the same checks.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else {
        std::filesystem::create_symlink("/dev/null", directory / "null");
    }
    for (const char* name : {"pipe.lif", "link_to_pipe.lif", "null"}) {
        SCOPED_TRACE(name);
        ui.calls.clear();
        EXPECT_FALSE(save_pattern(path(name).c_str()));
        EXPECT_EQ(ui.calls, (std::vector<std::string>{failure_message}));
        // save_pattern only tells that it failed; the writer is called directly to see that the
        // reason is the kind of file.
        EXPECT_EQ(write_pattern_file(path(name).c_str()).failure,
                  ReplaceFailure::not_a_regular_file);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(directory / "pipe.lif"));
    EXPECT_TRUE(std::filesystem::is_character_file(directory / "null"));
    EXPECT_EQ(entries_in_directory(), 3u);
}

TEST_F(SaveTest, NameOfTheLongestLengthIsSaved) {
    // 251 + 4 = 255 characters, the longest file name Linux file systems commonly allow. A
    // temporary name made by adding to the target's name would be too long.
    const std::string longest = std::string(251, 'n') + ".lif";
    ASSERT_TRUE(save_pattern(path(longest).c_str()));
    EXPECT_EQ(read_file(path(longest)), single_cell_file);
    EXPECT_EQ(entries_in_directory(), 1u);
}

TEST_F(SaveTest, LinkedTargetIsWrittenThroughTheLink) {
    std::filesystem::create_directory(directory / "elsewhere");
    write("elsewhere/real.lif", "previous");
    std::filesystem::create_symlink("elsewhere/real.lif", directory / "link.lif");
    ASSERT_TRUE(save_pattern(path("link.lif").c_str()));
    // A rename onto the link itself would have replaced it with a plain file and left real.lif as
    // it was.
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "link.lif"));
    EXPECT_EQ(read_file(path("elsewhere/real.lif")), single_cell_file);
    EXPECT_EQ(entries_in_directory(), 2u);
}

// Saving over a file that may not be written fails as opening it for writing would, even though
// its directory would let it be replaced. Root may write any file, so the save runs in a child
// process as an ordinary user.
TEST_F(SaveTest, ReadOnlyTargetIsKeptAndTheFailureReported) {
    write("kept.lif", "previous");
    chmod(path("kept.lif").c_str(), 0444);
    // Lets the ordinary user create and rename files here, so that only the mode of kept.lif
    // stands in the way of the save.
    chmod(directory.c_str(), 0777);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, since after seteuid the process no longer has the right to
        // do it.
        if (geteuid() == 0 && (setegid(65534) != 0 || seteuid(65534) != 0)) {
            _exit(3);
        }
        const bool saved = save_pattern(path("kept.lif").c_str());
        // The child has its own copy of ui, which the parent can't see, so the outcome travels
        // back as the exit code.
        const bool reported = ui.calls == std::vector<std::string>{failure_message};
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // would otherwise print the test output twice.
        _exit(saved ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved over it; 2: not reported; 3: no ordinary user";
    EXPECT_EQ(read_file(path("kept.lif")), "previous");
    EXPECT_EQ(entries_in_directory(), 1u) << "a temporary file was left behind";
}

TEST_F(SaveTest, HookSeesTheCompleteTemporaryFileBesideTheTarget) {
    // Static, so that the hook can reach them without a capture.
    static std::string seen_path;
    static std::string seen_content;
    set_before_replace_hook([](const char* temporary) {
        seen_path = temporary;
        seen_content = read_file(temporary);
        return true;
    });
    ASSERT_TRUE(save_pattern(path("dot.lif").c_str()));
    // The same directory means the same file system, which a rename needs.
    EXPECT_EQ(std::filesystem::path(seen_path).parent_path(), directory);
    EXPECT_EQ(seen_content, single_cell_file);
    // The rename has moved the temporary file to the target's name, so nothing is left under the
    // old one.
    EXPECT_FALSE(std::filesystem::exists(seen_path));
}

}  // namespace
}  // namespace morvel::testing
