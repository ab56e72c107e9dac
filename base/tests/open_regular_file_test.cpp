/*
 * Checks open_regular_file against real file system objects, which a fixture creates afresh in a
 * temporary directory for each test. One test runs a table of paths with pipes refused by default,
 * comparing failure, stream and content; the other accepts a pipe and needs a second thread to
 * feed it. The tests close the streams they receive.
 */
#include "base/open_regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace morvel {
namespace {

namespace fs = std::filesystem;

class OpenRegularFileTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the X's in place, so the name must be a writable array. The unnamed
    // ofstream is flushed and closed at the end of its statement, before any test reads the file.
    void SetUp() override {
        char name[] = "/tmp/morvel-open-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        directory = name;
        std::ofstream(directory / "file.lif") << "*\n";
        ASSERT_EQ(mkfifo((directory / "pipe.lif").c_str(), 0600), 0);
        fs::create_symlink("file.lif", directory / "link.lif");
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
};

std::string read_all(std::FILE* stream) {
    std::string text;
    // An int keeps EOF distinct from a 0xFF byte in the content.
    for (int c; (c = std::fgetc(stream)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

// None of these may block: a pipe without a writer would hang in open(), /dev/zero in reading.
TEST_F(OpenRegularFileTest, OpensRegularFilesAndRefusesTheRestWithoutBlocking) {
    struct OpenCase {
        std::string path;
        OpenFailure failure;
    };
    const OpenCase cases[] = {
        {(directory / "file.lif").string(), OpenFailure::none},
        {(directory / "link.lif").string(), OpenFailure::none},
        {(directory / "pipe.lif").string(), OpenFailure::not_a_regular_file},
        {directory.string(), OpenFailure::not_a_regular_file},
        {"/dev/./zero", OpenFailure::not_a_regular_file},
        {(directory / "missing.lif").string(), OpenFailure::cannot_open},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.path);
        const OpenedFile opened = open_regular_file(c.path.c_str());
        EXPECT_EQ(opened.failure, c.failure);
        // A stream must be present exactly when no failure is reported.
        EXPECT_EQ(opened.stream != nullptr, c.failure == OpenFailure::none);
        if (opened.stream != nullptr) {
            EXPECT_EQ(read_all(opened.stream), "*\n");
            std::fclose(opened.stream);
        }
    }
    EXPECT_EQ(open_regular_file((directory / "missing.lif").c_str()).system_error, ENOENT);
}

TEST_F(OpenRegularFileTest, AcceptedPipeWaitsForItsWriterAndIsReadToTheEnd) {
    const fs::path pipe = directory / "pipe.lif";
    // Opening a pipe for writing waits for a reader just as the reader waits for a writer, so both
    // opens on one thread would never return. The stream closes when the statement ends, which
    // gives the reader its end of file.
    std::thread writer([&pipe] { std::ofstream(pipe) << "#N from a pipe\n*\n"; });
    const OpenedFile opened = open_regular_file(pipe.c_str(), PipeAccess::accepted);
    ASSERT_EQ(opened.failure, OpenFailure::none);
    EXPECT_EQ(read_all(opened.stream), "#N from a pipe\n*\n");
    std::fclose(opened.stream);
    // The thread holds `pipe` by reference and must finish before that variable goes away.
    writer.join();
    // Accepting pipes does not extend to devices.
    EXPECT_EQ(open_regular_file("/dev/zero", PipeAccess::accepted).failure,
              OpenFailure::not_a_regular_file);
}

}  // namespace
}  // namespace morvel
