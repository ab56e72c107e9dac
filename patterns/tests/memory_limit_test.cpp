// Reading under an address-space limit, as `ulimit -v` sets one: a file whose text cannot be held
// is refused like every other failed read, with its message and nothing placed. The limit is
// taken by a child process, so that the test program keeps its own memory.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/life_plane.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_info.h"
#include "patterns/pattern_reader.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// The sanitizers and valgrind reserve far more address space than any limit here leaves.
bool address_space_is_not_ours() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
#endif
}

uint64_t address_space_in_use() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

constexpr std::size_t text_size = std::size_t{64} << 20;

// 0 when every read was refused as it should be, else the number of the first that was not.
int read_under_limit(const std::string& rle, const std::string& lif) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = address_space_in_use() + (std::size_t{24} << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        return 9;
    }
    const auto refused = [](const PatternReadError& error, const std::string& path) {
        return error.failure == PatternReadFailure::no_memory_to_read &&
               describe_read_error(error) == "not enough memory to read \"" + path + "\"";
    };
    CheckedPattern pattern;
    PatternReadError error;
    if (read_pattern_file(rle.c_str(), pattern, error) || !refused(error, rle)) {
        return 1;
    }
    PatternLoad load;
    if (load_pattern(lif.c_str(), 0, 0, load) || !refused(load.error, lif)) {
        return 2;
    }
    if (read_pattern(lif.c_str(), 0, 0, &error) || !refused(error, lif)) {
        return 3;
    }
    if (box_list != nullptr || std::strcmp(file_description, "kept") != 0) {
        return 4;
    }
    return 0;
}

TEST_F(PatternTest, TextThatCannotBeHeldIsRefusedWithItsMessage) {
    if (address_space_is_not_ours()) {
        GTEST_SKIP() << "an address-space limit cannot be taken under a sanitizer or valgrind";
    }
    const std::string rle =
        write("blank.rle", "x = 1, y = 1\n" + std::string(text_size, ' ') + "o!\n");
    const std::string lif = write("dots.lif", "#N dots\n" + std::string(text_size, '.') + "*\n");
    assign_bounded(file_description, file_description_size, "kept", 4);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(read_under_limit(rle, lif));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: RLE, 2: load_pattern, 3: read_pattern, 4: plane or "
                                         "texts changed, 9: no limit";
    // Without the limit the same files read.
    PatternLoad load;
    EXPECT_TRUE(load_pattern(lif.c_str(), 0, 0, load)) << describe_read_error(load.error);
    EXPECT_STREQ(file_description, "dots");
}

}  // namespace
}  // namespace morvel::testing
