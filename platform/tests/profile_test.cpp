// Profile files: round trips, look-up rules, deletion, atomic replacement and hostile files.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/win_profile.h"

namespace {

// Runs a profile reader and writer that follows the Windows INI calls against real files. The
// fixture gives a test its own directory and points the platform layer at it, so the bare name
// morvel.ini lands there. A test prepares the file either through the calls or as raw bytes, acts
// on it, and then checks it from two sides: through the look-up calls and as the exact bytes on
// disk. Later tests compare single calls with batches, which hold changes back until they end. The
// directory path is the one piece of state the fixture and its tests share.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's files.
        directory = std::filesystem::temp_directory_path() /
                    ("platform_profile_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier run with the same id but does not create the directory,
        // so the first write in a test has to create it. Tests that place files themselves create
        // it first.
        std::filesystem::remove_all(directory);
        platform::set_profile_directory(directory);
    }
    void TearDown() override {
        // The platform state is global to the process, so the directory set in SetUp has to be
        // undone before the next test.
        platform::reset_platform_globals();
        std::filesystem::remove_all(directory);
    }
    std::string read(const char* key, const char* section = "Color",
                     const char* fallback = "<none>") {
        // Holds 255 characters and the ending zero, so longer values come back cut to 255. The
        // returned string stops at the first zero byte, which is why key lists are read with a
        // separate buffer and the returned length.
        char buffer[256];
        GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, "morvel.ini");
        return buffer;
    }
    std::string contents() {
        // Binary mode, so that the comparisons see line ends and odd bytes exactly as stored.
        std::ifstream file(directory / "morvel.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void write_raw(const std::string& text) {
        std::filesystem::create_directories(directory);
        // Replaces the whole file. The unnamed stream is closed at the end of the statement, so
        // the bytes are on disk before the next call reads them.
        std::ofstream(directory / "morvel.ini", std::ios::binary) << text;
    }
    std::filesystem::path directory;
};

TEST_F(ProfileTest, ValuesRoundTripAndFileAndSectionsAreCreatedInOrder) {
    // Neither the directory nor the file exists yet; a look-up then gives the fallback instead of
    // failing.
    EXPECT_EQ(read("Cell Color"), "<none>");
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "255,0,0", "morvel.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Window", "Scale", "3", "morvel.ini"));
    // The line end at the tail of the value is dropped: the file below holds "ColBlend1=255,0,0"
    // with a single line end.
    ASSERT_TRUE(WritePrivateProfileString("Color", "ColBlend1", "255,0,0\r\n", "morvel.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "0,0,255", "morvel.ini"));
    // The late key joined its existing section ahead of the blank line that separates the
    // sections, and the second write of Cell Color changed its line in place.
    EXPECT_EQ(contents(), "[Color]\nCell Color=0,0,255\nColBlend1=255,0,0\n\n[Window]\nScale=3\n");
    EXPECT_EQ(read("Cell Color"), "0,0,255");
    EXPECT_EQ(GetPrivateProfileInt("Window", "Scale", 9, "morvel.ini"), 3u);
    EXPECT_EQ(GetPrivateProfileInt("Window", "Missing", 9, "morvel.ini"), 9u);
}

TEST_F(ProfileTest, LookUpIgnoresCaseAndBlanksAndCutsToTheBuffer) {
    write_raw("; settings\r\n[color]\r\n  CELL COLOR =  1,2,3  \r\nempty=\r\n");
    EXPECT_EQ(read("Cell Color", "COLOR"), "1,2,3");
    EXPECT_EQ(read("Empty"), "");
    // Room for three characters and the ending zero: "1,2,3" is cut to "1,2", and the returned 3
    // counts the characters copied, not the length of the stored value.
    char small[4];
    EXPECT_EQ(GetPrivateProfileString("Color", "cell color", "", small, sizeof small, "morvel.ini"),
              3);
    EXPECT_STREQ(small, "1,2");
    ASSERT_TRUE(WritePrivateProfileString("COLOR", "cell color", "4,5,6", "morvel.ini"));
    // Only the changed line is rebuilt, so it loses its indentation and the blanks around the
    // equals sign.
    EXPECT_EQ(contents(), "; settings\r\n[color]\r\nCELL COLOR=4,5,6\r\nempty=\r\n")
        << "other lines, the original spelling and CR LF line ends stay";
}

TEST_F(ProfileTest, ANullValueDeletesTheKeyAndANullKeyTheSection) {
    WritePrivateProfileString("File", "Comment1", "first", "morvel.ini");
    WritePrivateProfileString("File", "Comment2", "", "morvel.ini");
    WritePrivateProfileString("General", "FrameDelay", "10", "morvel.ini");
    EXPECT_EQ(read("Comment2", "File"), "") << "an empty value still counts";
    ASSERT_TRUE(WritePrivateProfileString("File", "Comment1", nullptr, "morvel.ini"));
    EXPECT_EQ(read("Comment1", "File"), "<none>");
    char keys[64];
    // A null key asks for the names of the keys in the section, each ended by a zero byte.
    const int length =
        GetPrivateProfileString("File", nullptr, "", keys, sizeof keys, "morvel.ini");
    // Comment1 is gone, so the list is the eight letters of "Comment2" and one zero, nine in all.
    // The further zero that closes the list is not counted. The string is built from the length
    // because a plain conversion would stop at the first zero.
    EXPECT_EQ(std::string(keys, static_cast<std::size_t>(length)), std::string("Comment2\0", 9));
    ASSERT_TRUE(WritePrivateProfileString("File", nullptr, nullptr, "morvel.ini"));
    EXPECT_EQ(read("Comment2", "File"), "<none>");
    EXPECT_EQ(read("FrameDelay", "General"), "10");
}

TEST_F(ProfileTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    WritePrivateProfileString("Color", "Cell Color", "1,1,1", "morvel.ini");
    const std::filesystem::path path = directory / "morvel.ini";
    const std::filesystem::path old_copy = directory / "old.ini";
    // Both names now share one file on disk. Writing in place would change the text under both;
    // renaming a new file over morvel.ini leaves old.ini with the former text.
    std::filesystem::create_hard_link(path, old_copy);
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "2,2,2", "morvel.ini"));
    std::ifstream old_file(old_copy);
    std::string old_line;
    std::getline(old_file, old_line);
    // The first line read is the section header, the second the key.
    std::getline(old_file, old_line);
    EXPECT_EQ(old_line, "Cell Color=1,1,1") << "a rename, not a rewrite in place";
    EXPECT_EQ(read("Cell Color"), "2,2,2");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files += entry.is_regular_file();
    // morvel.ini and old.ini; a temporary file left behind would make it three.
    EXPECT_EQ(files, 2);
}

TEST_F(ProfileTest, AFailedWriteReportsFalseAndChangesNothing) {
    std::filesystem::create_directories(directory);
    // A regular file stands where the path below needs a directory, so neither the target nor a
    // temporary file beside it can be created.
    std::ofstream(directory / "blocker") << "a file where a directory should be";
    EXPECT_FALSE(WritePrivateProfileString("Color", "Cell Color", "1,1,1",
                                           (directory / "blocker" / "x.ini").c_str()));
    // The text written above is 34 characters long, so an unchanged size shows that nothing was
    // added or cut.
    EXPECT_EQ(std::filesystem::file_size(directory / "blocker"), 34u);
}

// A settings file kept elsewhere through a link is written where the link points, and the link
// stays.
TEST_F(ProfileTest, AWriteGoesThroughALinkToItsFile) {
    std::filesystem::create_directories(directory / "real");
    std::ofstream(directory / "real" / "settings.ini") << "[Color]\r\nCell Color=1,1,1\r\n";
    // The target is relative and resolves against the directory that holds the link, not the
    // working directory of the test.
    std::filesystem::create_symlink("real/settings.ini", directory / "morvel.ini");
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "2,2,2", "morvel.ini"));
    // A rename onto the link's own name would have put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "morvel.ini"));
    std::ifstream real(directory / "real" / "settings.ini");
    std::stringstream text;
    text << real.rdbuf();
    EXPECT_NE(text.str().find("Cell Color=2,2,2"), std::string::npos) << text.str();
}

// A file the user may not write is refused with FALSE and stays, even in a directory that would
// let a rename replace it. Run as an ordinary user (root drops to nobody in a child).
TEST_F(ProfileTest, AFileThatMayNotBeWrittenIsRefusedAndKept) {
    write_raw("[Color]\r\nCell Color=1,1,1\r\n");
    // Everyone may create and rename files here, so the read-only mode of the file itself is the
    // only thing left that can cause the refusal.
    std::filesystem::permissions(directory, std::filesystem::perms::all);
    ::chmod((directory / "morvel.ini").c_str(), 0444);
    // Giving up root cannot be undone, so it happens in a child process and the later tests keep
    // their rights. The result comes back as the exit code, because a failed check inside the
    // child would not reach the parent's test run.
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups go first and the user last: once the user id is dropped, the process may no
        // longer change its groups. An ordinary user skips all of this.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0)) {
            ::_exit(100);
        }
        ::_exit(WritePrivateProfileString("Color", "Cell Color", "2,2,2", "morvel.ini") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to judge, so that case stops here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write reported success; 100: no ordinary user";
    EXPECT_EQ(read("Cell Color"), "1,1,1");
}

// Root writing another user's settings file (under sudo, say) does not take it over.
TEST_F(ProfileTest, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file another owner";
    }
    // The file is created by root and then handed to user 65534. A replacement file made by root
    // would belong to root, so the writer has to carry the owner over.
    write_raw("[Color]\r\nCell Color=1,1,1\r\n");
    ASSERT_EQ(::chown((directory / "morvel.ini").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "2,2,2", "morvel.ini"));
    struct stat status {};
    ASSERT_EQ(::stat((directory / "morvel.ini").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(read("Cell Color"), "2,2,2");
}

// The temporary file beside a name of the longest length a directory takes must still fit.
TEST_F(ProfileTest, AFileNameOfTheLongestLengthIsWritten) {
    std::filesystem::create_directories(directory);
    // A temporary name formed by adding a suffix to this one would exceed NAME_MAX and could not
    // be created.
    const std::string longest = (directory / std::string(NAME_MAX, 'n')).string();
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "1,1,1", longest.c_str()));
    // The first write creates the file and the second replaces an existing one, so both paths meet
    // the long name.
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "2,2,2", longest.c_str()));
    char buffer[32];
    GetPrivateProfileString("Color", "Cell Color", "", buffer, sizeof buffer, longest.c_str());
    EXPECT_STREQ(buffer, "2,2,2");
}

TEST_F(ProfileTest, HostileFilesAreReadAsFarAsTheyMakeSense) {
    std::string junk = "[Color\nCell Color=9,9,9\n";
    // The explicit length is needed because the first byte is zero and would end the literal at
    // once. The brackets in this line do not open a section, since it does not begin with one: the
    // key huge after it is still found in Color.
    junk += std::string("\0\x01\xff[]=\n", 7);
    // A value of 1,048,576 characters, far beyond the buffer used to read it.
    junk += "huge=" + std::string(1 << 20, 'x') + "\n";
    junk += "=no key\n[General]\nFrameDelay=250\n";
    write_raw(junk);
    EXPECT_EQ(read("Cell Color"), "9,9,9") << "a missing bracket ends the name at the line end";
    // The helper's 256-byte buffer leaves room for 255 characters.
    EXPECT_EQ(read("huge").size(), 255u);
    EXPECT_EQ(read("FrameDelay", "General"), "250");
    ASSERT_TRUE(WritePrivateProfileString("General", "FrameDelay", "0", "morvel.ini"));
    EXPECT_EQ(read("huge").size(), 255u) << "the rest of the file survives the rewrite";
    EXPECT_EQ(read("FrameDelay", "General"), "0");
}

// Each write either reads back exactly, and a second write of the same name changes that entry
// instead of adding one, or is refused and leaves the file as it was.
TEST_F(ProfileTest, EveryWriteReadsBackExactlyOrIsRefused) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        // True if the write must succeed and read back; false if it must return FALSE and leave
        // the bytes alone.
        bool stored;
    };
    // The refused names are ones that would read back as something else: "Cell=Color" would split
    // at its first equals sign, ";note" would become a comment, and " Key" would lose its blank.
    // Values are freer, because everything after the first equals sign belongs to them.
    const Case cases[] = {
        {"plain", "Color", "Cell Color", "1,2,3", true},
        {"blanks_inside_a_value", "Color", "Comment1", "a  b", true},
        {"leading_blanks_of_a_value", "File", "Comment1", "   indented", true},
        {"trailing_blanks_of_a_value", "File", "Comment1", "tail  ", true},
        {"a_value_in_quotes", "File", "Comment1", "\"quoted\"", true},
        {"a_lone_quote", "File", "Comment1", "\"", true},
        {"equals_and_brackets_in_a_value", "File", "Comment1", "a=b [c] ;d", true},
        {"bracket_inside_a_key", "File", "a[1]", "x", true},
        {"empty_section_name", "", "Key", "x", true},
        {"bracket_in_a_section", "Co]lor", "Key", "x", false},
        {"equals_in_a_key", "Color", "Cell=Color", "x", false},
        {"key_starting_a_section", "Color", "[Window]", "x", false},
        {"key_starting_a_comment", "Color", ";note", "x", false},
        {"empty_key", "Color", "", "x", false},
        {"line_end_in_a_key", "Color", "a\nb", "x", false},
        {"line_end_in_a_section", "Co\rlor", "Key", "x", false},
        {"leading_blank_of_a_key", "Color", " Key", "x", false},
        {"trailing_blank_of_a_section", "Color ", "Key", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh file without the section under test, so an entry found
        // there later comes from this case's own writes.
        write_raw("[Other]\nKey=kept\n");
        const std::string before = contents();
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "morvel.ini"),
                  c.stored ? TRUE : FALSE);
        if (!c.stored) {
            EXPECT_EQ(contents(), before);
            continue;
        }
        // Look-ups strip blanks around a plain value, so "   indented" and "tail  " come back
        // whole only if the writer stores them in a form that protects them. The same goes for
        // values that contain quotes.
        EXPECT_EQ(read(c.key, c.section), c.value);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "morvel.ini"));
        EXPECT_EQ(read(c.key, c.section), c.value);
        char keys[64];
        const int length =
            GetPrivateProfileString(c.section, nullptr, "", keys, sizeof keys, "morvel.ini");
        // A name that the reader did not recognise on the second write would appear here twice.
        EXPECT_EQ(std::string(keys, static_cast<std::size_t>(length)), std::string(c.key) + '\0')
            << "one entry after two writes";
    }
}

// Files written elsewhere: reading them and writing one key changes that key and nothing else,
// never adding a second copy of a section or a key that is there.
TEST_F(ProfileTest, ForeignFilesReadRightAndTakeAWriteWithoutDuplicates) {
    struct Case {
        const char* name;
        // A string object rather than a C string, since one of the files contains a zero byte.
        std::string content;
        std::string after;  // after writing Key=new in [Color]
    };
    // The length 21 in the last case is 8 for the header line, 7 for "Key=old", 1 for the zero
    // byte, 4 for "junk" and 1 for the line end. What follows the zero is not part of the value
    // and is gone after the write.
    const Case cases[] = {
        {"byte_order_mark", "\xEF\xBB\xBF[Color]\r\nKey=old\r\n",
         "\xEF\xBB\xBF[Color]\r\nKey=new\r\n"},
        {"carriage_returns_only", "[Color]\rKey=old\r[Window]\rScale=3\r",
         "[Color]\rKey=new\r[Window]\rScale=3\r"},
        {"zero_byte_ends_the_line", std::string("[Color]\nKey=old\0junk\n", 21),
         "[Color]\nKey=new\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_raw(c.content);
        EXPECT_EQ(read("Key"), "old");
        char buffer[32];
        // Three for "old". Counting the bytes after the zero as well would give a length that does
        // not match the text.
        EXPECT_EQ(GetPrivateProfileString("Color", "Key", "", buffer, sizeof buffer, "morvel.ini"),
                  3)
            << "the length counts what the buffer holds";
        EXPECT_EQ(read("Scale", "Window", "3"), "3");
        ASSERT_TRUE(WritePrivateProfileString("Color", "Key", "new", "morvel.ini"));
        EXPECT_EQ(contents(), c.after);
    }
}

TEST_F(ProfileTest, DeletingTakesEveryCopySoThatNoneComesBack) {
    // Key stands twice in one section and once more in a second section whose name differs only in
    // case. Removing just the first match would bring the next one to light.
    write_raw("[Color]\nKey=1\nKey=2\n[Window]\nScale=3\n[color]\nKey=4\n");
    ASSERT_TRUE(WritePrivateProfileString("Color", "Key", nullptr, "morvel.ini"));
    EXPECT_EQ(read("Key"), "<none>");
    ASSERT_TRUE(WritePrivateProfileString("COLOR", nullptr, nullptr, "morvel.ini"));
    EXPECT_EQ(read("Key"), "<none>") << "a later section of the same name goes too";
    // Both Color headers are gone along with their entries, while the section between them keeps
    // its place.
    EXPECT_EQ(contents(), "[Window]\nScale=3\n");
}

TEST_F(ProfileTest, ValuesAndKeysCannotInjectLines) {
    // The value is cut at its first line end and the write still succeeds, whereas a line end in a
    // key or section name makes the write fail.
    ASSERT_TRUE(WritePrivateProfileString("Color", "Key", "1\n[Window]\nScale=5", "morvel.ini"));
    EXPECT_EQ(read("Key"), "1");
    EXPECT_EQ(read("Scale", "Window"), "<none>");
}

TEST_F(ProfileTest, BareNamesLiveInTheConfigurationDirectory) {
    // Withdraws the directory set by the fixture, so that the path comes from the environment
    // instead.
    platform::set_profile_directory({});
    ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    // The program gets a subdirectory of its own under the configuration directory; the absolute
    // path on the next line is taken as it is.
    EXPECT_EQ(platform::profile_path("morvel.ini"), directory / "morvel" / "morvel.ini");
    EXPECT_EQ(platform::profile_path("/tmp/x.ini"), std::filesystem::path("/tmp/x.ini"));
    ::unsetenv("XDG_CONFIG_HOME");
}

// What a save of settings does to a file: changes, deletions of a numbered list and of a section,
// a new section, and reads between them that must see the changes made so far.
std::string save_like_a_run(const char* file) {
    std::string seen;
    char value[64];
    WritePrivateProfileString("Color", "Cell Color", "0,0,255", file);
    // Starts at 2 because Comment1 is rewritten afterwards. It has no upper limit and stops at the
    // first number missing, so a gap in the list would leave the later entries in place.
    for (int number = 2;; ++number) {
        const std::string key = "Comment" + std::to_string(number);
        GetPrivateProfileString("File", key.c_str(), "<EMPTY>", value, sizeof value, file);
        if (std::string(value) == "<EMPTY>")
            break;
        seen += value;
        WritePrivateProfileString("File", key.c_str(), nullptr, file);
    }
    WritePrivateProfileString("File", "Comment1", "  only line", file);
    // A null key deletes the whole section.
    WritePrivateProfileString("Gone", nullptr, nullptr, file);
    WritePrivateProfileString("General", "FrameDelay", "10", file);
    GetPrivateProfileString("General", "FrameDelay", "", value, sizeof value, file);
    return seen + "|" + value + "|" + std::to_string(GetPrivateProfileInt("Color", "x", 7, file));
}

// A batch reads the file when it begins and writes it when it ends: the file stays as it was
// while the batch lives (a change made by someone else meanwhile is not seen), and ends with what
// the same calls one by one leave.
TEST_F(ProfileTest, ABatchReadsOnceWritesOnceAndLeavesWhatTheCallsOneByOneLeave) {
    const std::string prepared =
        "; kept\r\n[Color]\r\nCell Color=1,1,1\r\n\r\n[File]\r\nComment1=a\r\nComment2=b\r\n"
        "Comment3=c\r\n[Gone]\r\nx=1\r\n";
    write_raw(prepared);
    const std::string one_by_one_seen = save_like_a_run("morvel.ini");
    const std::string one_by_one = contents();
    // Guards the comparison below: if the calls had changed nothing, equal results would prove
    // nothing.
    ASSERT_NE(one_by_one, prepared);

    write_raw(prepared);
    std::string batch_seen;
    {
        // From here until the end of the block, calls on this file work on the copy read now.
        const platform::ProfileBatch batch("morvel.ini");
        // Stands in for another program. The appended line falls into [Gone], the last section on
        // disk.
        std::ofstream(directory / "morvel.ini", std::ios::binary | std::ios::app) << "later=1\r\n";
        const std::string with_later = contents();
        batch_seen = save_like_a_run("morvel.ini");
        EXPECT_EQ(contents(), with_later) << "written before the batch ended";
        EXPECT_EQ(read("later", "Gone"), "<none>") << "read again within the batch";
    }
    EXPECT_EQ(batch_seen, one_by_one_seen);
    // The appended line is lost: the batch writes its own copy over the file when it ends.
    EXPECT_EQ(contents(), one_by_one);
    EXPECT_EQ(read("Comment1", "File"), "  only line");
}

TEST_F(ProfileTest, ABatchThatChangesNothingDoesNotWriteAndNestedBatchesWriteOnce) {
    write_raw("[Color]\nCell Color=1,1,1\n");
    // The time and the inode number cover both ways of writing: a rename brings a new inode, and a
    // write in place changes the time.
    const auto written_at = std::filesystem::last_write_time(directory / "morvel.ini");
    struct stat before {};
    ASSERT_EQ(::stat((directory / "morvel.ini").c_str(), &before), 0);
    {
        const platform::ProfileBatch batch("morvel.ini");
        ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "2,2,2", "morvel.ini"));
        // Puts the first value back. The batch has seen two writes, yet ends with the content it
        // began with.
        ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "1,1,1", "morvel.ini"));
    }
    struct stat after {};
    ASSERT_EQ(::stat((directory / "morvel.ini").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same content was written again";
    EXPECT_EQ(std::filesystem::last_write_time(directory / "morvel.ini"), written_at);
    {
        const platform::ProfileBatch outer("morvel.ini");
        {
            // Joins the batch already open on the same file; its end leaves the changes pending
            // for the outer one.
            const platform::ProfileBatch inner("morvel.ini");
            WritePrivateProfileString("Color", "Cell Color", "3,3,3", "morvel.ini");
        }
        EXPECT_EQ(contents(), "[Color]\nCell Color=1,1,1\n") << "the inner batch wrote";
        // The pending value is visible to reads although the disk still holds 1,1,1.
        EXPECT_EQ(read("Cell Color"), "3,3,3");
    }
    EXPECT_EQ(contents(), "[Color]\nCell Color=3,3,3\n");
}

// Lists names without opening the entries, so a named pipe in the directory cannot block it. The
// set makes the comparison independent of the order of listing.
std::set<std::string> names_in(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// A settings path that is not a regular file reads as no file at once (a named pipe with no
// writer would otherwise hang the reader) and is never replaced, one call at a time or in a
// batch.
TEST_F(ProfileTest, APathThatIsNotARegularFileReadsAsNoFileAndStays) {
    struct Case {
        const char* name;
        // Puts the special file at the given path. The lambdas below capture nothing, so they
        // convert to a plain function pointer.
        void (*make)(const std::filesystem::path& path);
        // The type found after following links, so a link to a pipe counts as a pipe.
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        {"named pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); },
         std::filesystem::file_type::fifo},
        {"link to a named pipe",
         [](const std::filesystem::path& p) {
             ::mkfifo((p.parent_path() / "pipe").c_str(), 0600);
             std::filesystem::create_symlink("pipe", p);
         },
         std::filesystem::file_type::fifo},
        {"directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"link to a device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         std::filesystem::file_type::character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the previous special file has to go before the next is
        // made.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        const std::filesystem::path path = directory / "morvel.ini";
        c.make(path);
        // Taken after the setup, so the extra "pipe" that the linked case creates counts as
        // expected.
        const std::set<std::string> names_before = names_in(directory);
        // Opening a pipe without a writer would block here, and /dev/zero would deliver bytes
        // without end, so the kind of file has to be checked before reading.
        EXPECT_EQ(read("Cell Color"), "<none>");
        EXPECT_EQ(GetPrivateProfileInt("Window", "Scale", 3, "morvel.ini"), 3u);
        EXPECT_FALSE(WritePrivateProfileString("Color", "Cell Color", "1,1,1", "morvel.ini"));
        {
            const platform::ProfileBatch batch("morvel.ini");
            EXPECT_EQ(read("Cell Color"), "<none>");
            // The refusal comes from the call itself and is not put off until the batch ends, when
            // no caller could receive it.
            EXPECT_FALSE(WritePrivateProfileString("Color", "Cell Color", "1,1,1", "morvel.ini"));
        }
        // Had a write renamed a regular file onto the path, the type would now be regular, for the
        // linked cases too.
        EXPECT_EQ(std::filesystem::status(path).type(), c.type);
        EXPECT_EQ(names_in(directory), names_before) << "a temporary file was left behind";
    }
}

}  // namespace
