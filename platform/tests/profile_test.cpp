// Profile files: round trips, look-up rules, deletion, atomic replacement and hostile files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win_profile.h"

namespace {

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("platform_profile_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        platform::set_profile_directory(directory);
    }
    void TearDown() override {
        platform::set_profile_directory({});
        std::filesystem::remove_all(directory);
    }
    std::string read(const char* key, const char* section = "Color",
                     const char* fallback = "<none>") {
        char buffer[256];
        GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, "morvel.ini");
        return buffer;
    }
    std::string contents() {
        std::ifstream file(directory / "morvel.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void write_raw(const std::string& text) {
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "morvel.ini", std::ios::binary) << text;
    }
    std::filesystem::path directory;
};

TEST_F(ProfileTest, ValuesRoundTripAndFileAndSectionsAreCreatedInOrder) {
    EXPECT_EQ(read("Cell Color"), "<none>");
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "255,0,0", "morvel.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Window", "Scale", "3", "morvel.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Color", "ColBlend1", "255,0,0\r\n", "morvel.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "0,0,255", "morvel.ini"));
    EXPECT_EQ(contents(), "[Color]\nCell Color=0,0,255\nColBlend1=255,0,0\n\n[Window]\nScale=3\n");
    EXPECT_EQ(read("Cell Color"), "0,0,255");
    EXPECT_EQ(GetPrivateProfileInt("Window", "Scale", 9, "morvel.ini"), 3u);
    EXPECT_EQ(GetPrivateProfileInt("Window", "Missing", 9, "morvel.ini"), 9u);
}

TEST_F(ProfileTest, LookUpIgnoresCaseAndBlanksAndCutsToTheBuffer) {
    write_raw("; settings\r\n[color]\r\n  CELL COLOR =  1,2,3  \r\nempty=\r\n");
    EXPECT_EQ(read("Cell Color", "COLOR"), "1,2,3");
    EXPECT_EQ(read("Empty"), "");
    char small[4];
    EXPECT_EQ(GetPrivateProfileString("Color", "cell color", "", small, sizeof small, "morvel.ini"),
              3);
    EXPECT_STREQ(small, "1,2");
    ASSERT_TRUE(WritePrivateProfileString("COLOR", "cell color", "4,5,6", "morvel.ini"));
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
    const int length =
        GetPrivateProfileString("File", nullptr, "", keys, sizeof keys, "morvel.ini");
    EXPECT_EQ(std::string(keys, static_cast<std::size_t>(length)), std::string("Comment2\0", 9));
    ASSERT_TRUE(WritePrivateProfileString("File", nullptr, nullptr, "morvel.ini"));
    EXPECT_EQ(read("Comment2", "File"), "<none>");
    EXPECT_EQ(read("FrameDelay", "General"), "10");
}

TEST_F(ProfileTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    WritePrivateProfileString("Color", "Cell Color", "1,1,1", "morvel.ini");
    const std::filesystem::path path = directory / "morvel.ini";
    const std::filesystem::path old_copy = directory / "old.ini";
    std::filesystem::create_hard_link(path, old_copy);
    ASSERT_TRUE(WritePrivateProfileString("Color", "Cell Color", "2,2,2", "morvel.ini"));
    std::ifstream old_file(old_copy);
    std::string old_line;
    std::getline(old_file, old_line);
    std::getline(old_file, old_line);
    EXPECT_EQ(old_line, "Cell Color=1,1,1") << "a rename, not a rewrite in place";
    EXPECT_EQ(read("Cell Color"), "2,2,2");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(ProfileTest, AFailedWriteReportsFalseAndChangesNothing) {
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "blocker") << "a file where a directory should be";
    EXPECT_FALSE(WritePrivateProfileString("Color", "Cell Color", "1,1,1",
                                           (directory / "blocker" / "x.ini").c_str()));
    EXPECT_EQ(std::filesystem::file_size(directory / "blocker"), 34u);
}

TEST_F(ProfileTest, HostileFilesAreReadAsFarAsTheyMakeSense) {
    std::string junk = "[Color\nCell Color=9,9,9\n";
    junk += std::string("\0\x01\xff[]=\n", 7);
    junk += "huge=" + std::string(1 << 20, 'x') + "\n";
    junk += "=no key\n[General]\nFrameDelay=250\n";
    write_raw(junk);
    EXPECT_EQ(read("Cell Color"), "9,9,9") << "a missing bracket ends the name at the line end";
    EXPECT_EQ(read("huge").size(), 255u);
    EXPECT_EQ(read("FrameDelay", "General"), "250");
    ASSERT_TRUE(WritePrivateProfileString("General", "FrameDelay", "0", "morvel.ini"));
    EXPECT_EQ(read("huge").size(), 255u) << "the rest of the file survives the rewrite";
    EXPECT_EQ(read("FrameDelay", "General"), "0");
}

TEST_F(ProfileTest, ValuesAndKeysCannotInjectLines) {
    ASSERT_TRUE(WritePrivateProfileString("Color", "Key", "1\n[Window]\nScale=5", "morvel.ini"));
    EXPECT_EQ(read("Key"), "1");
    EXPECT_EQ(read("Scale", "Window"), "<none>");
}

TEST_F(ProfileTest, BareNamesLiveInTheConfigurationDirectory) {
    platform::set_profile_directory({});
    ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    EXPECT_EQ(platform::profile_path("morvel.ini"), directory / "morvel" / "morvel.ini");
    EXPECT_EQ(platform::profile_path("/tmp/x.ini"), std::filesystem::path("/tmp/x.ini"));
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
