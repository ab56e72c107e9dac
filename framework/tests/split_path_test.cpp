/*
 * Checks how a path is split into a directory part, drive included, and a file name with its
 * extension, both written to fixed-size buffers. The table covers missing parts, dots, blanks and
 * the length limits, and a last test passes buffers smaller than the usual ones.
 */
#include "framework/split_path.h"

#include <gtest/gtest.h>

#include <string>

namespace morvel {
namespace {

struct SplitCase {
    const char* name;
    std::string path;
    std::string directory;
    std::string file;
};

// Test listings name a row by its name rather than by its bytes.
void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }

class SplitPathTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, GivesDriveWithDirectoryAndNameWithExtension) {
    const SplitCase& c = GetParam();
    char directory[split_path_directory_size];
    char file[split_path_name_size];
    split_path(c.path, directory, file);
    // Comparing the array with a std::string compares characters up to the terminator, so an
    // unterminated result would not pass reliably.
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(file, c.file);
}

// The directory limit of 65 leaves out the drive: "C:" is followed by a backslash and 64 of the 70
// letters. In the last row 76 letters, the backslash and "ab." make up the 80 characters
// considered, so "lif" is lost.
const SplitCase split_cases[] = {
    {"full_path", "C:\\LIFE\\GLIDER.LIF", "C:\\LIFE\\", "GLIDER.LIF"},
    {"empty", "", "", ""},
    {"only_blanks", "   ", "", ""},
    {"no_backslash", "GLIDER.LIF", "", "GLIDER.LIF"},
    {"drive_without_directory", "C:GLIDER.LIF", "C:", "GLIDER.LIF"},
    {"root", "C:\\", "C:\\", ""},
    {"forward_slashes", "/home/ann/life/glider.lif", "/home/ann/life/", "glider.lif"},
    {"leading_blanks_skipped", "  C:\\A\\B.LIF", "C:\\A\\", "B.LIF"},
    {"long_name_cut_to_8", "C:\\LIFE\\BREEDERGUN.LIF", "C:\\LIFE\\", "BREEDERG.LIF"},
    {"long_extension_cut_to_4", "A\\NAME.LONGEXT", "A\\", "NAME.LON"},
    {"last_dot_starts_extension", "A.B.C", "", "A.B.C"},
    {"dot_in_directory_only", "C:\\V1.0\\GLIDER", "C:\\V1.0\\", "GLIDER"},
    {"dot_component_is_directory", "C:\\LIFE\\.", "C:\\LIFE\\.", ""},
    {"dot_dot_component_is_directory", "..", "..", ""},
    {"digit_colon_is_no_drive", "1:X", "", "1:X"},
    {"directory_cut_to_65", "C:\\" + std::string(70, 'D') + "\\F.LIF",
     "C:\\" + std::string(64, 'D'), "F.LIF"},
    {"only_80_characters_considered", std::string(76, 'x') + "\\ab.lif", std::string(65, 'x'),
     "ab."},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitPathTest, testing::ValuesIn(split_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Sizes 4 and 3 leave room for three and two characters before the terminator.
TEST(SplitPath, SmallBuffersAreCutAndTerminated) {
    char directory[4];
    char file[3];
    split_path("C:\\LIFE\\GLIDER.LIF", directory, file);
    EXPECT_STREQ(directory, "C:\\");
    EXPECT_STREQ(file, "GL");
}

}  // namespace
}  // namespace morvel
