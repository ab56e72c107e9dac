/*
 * Checks parse_runner_options from argument list to filled fields or error text, with no file
 * opened: the defaults, a long command line that mixes options and files, and a table of rejected
 * command lines.
 */
#include "runner/runner_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvel {
namespace {

TEST(RunnerOptions, DefaultsWithOnlyAFile) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(parse_runner_options({"a.lif"}, options, error));
    // Bit n of a mask stands for n neighbours: B3 is 1 << 3 = 8, and S23 is 4 + 8 = 12.
    EXPECT_EQ(options.birth_mask, 8);
    EXPECT_EQ(options.survive_mask, 12);
    EXPECT_EQ(options.generations, 0u);
    EXPECT_EQ(options.x_offset, 2100000000u);
    EXPECT_EQ(options.y_offset, 2100000000u);
    EXPECT_TRUE(options.count_cells);
    EXPECT_EQ(options.every, 0u);
    EXPECT_EQ(options.save_path, "");
    EXPECT_FALSE(options.bench);
    EXPECT_EQ(options.threads, 0u);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.lif"}));
}

TEST(RunnerOptions, EveryOptionTakesEffect) {
    RunnerOptions options;
    std::string error;
    // 4294967295 is the largest value the parser accepts, and 0 the smallest. "a.lif" stands
    // between options and "--b.lif" after "--", so the file list shows that options may follow a
    // file and that "--" turns off option parsing.
    ASSERT_TRUE(
        parse_runner_options({"--rule", "B36/S23", "--gens", "4294967295", "--at", "0,4294967295",
                              "--no-count", "--every", "7", "--save", "out.lif", "--bench",
                              "--threads", "3", "a.lif", "--", "--b.lif"},
                             options, error))
        << error;
    EXPECT_EQ(options.birth_mask, (1 << 3) | (1 << 6));
    EXPECT_EQ(options.survive_mask, 12);
    EXPECT_EQ(options.generations, 4294967295u);
    EXPECT_EQ(options.x_offset, 0u);
    EXPECT_EQ(options.y_offset, 4294967295u);
    EXPECT_FALSE(options.count_cells);
    EXPECT_EQ(options.every, 7u);
    EXPECT_EQ(options.save_path, "out.lif");
    EXPECT_TRUE(options.bench);
    EXPECT_EQ(options.threads, 3u);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.lif", "--b.lif"}));
}

TEST(RunnerOptions, BadArgumentsAreRejectedWithAReason) {
    // Each entry pairs the arguments with the exact message, so a change of wording in the parser
    // must be made here too. The lone "--gens" also fixes the order of the checks: the missing
    // value is reported before the missing file. 4294967296 and 65 lie one above their limits,
    // while 0 lies one below the minimum for --every and --threads.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no pattern file given"},
        {{"--gens"}, "--gens needs a value"},
        {{"--gens", "x", "a"}, "bad value for --gens: \"x\""},
        {{"--gens", "-1", "a"}, "bad value for --gens: \"-1\""},
        {{"--gens", "4294967296", "a"}, "bad value for --gens: \"4294967296\""},
        {{"--at", "1", "a"}, "bad value for --at: \"1\""},
        {{"--at", "1,", "a"}, "bad value for --at: \"1,\""},
        {{"--every", "0", "a"}, "bad value for --every: \"0\""},
        {{"--save", "", "a"}, "bad value for --save: \"\""},
        {{"--threads", "0", "a"}, "bad value for --threads: \"0\""},
        {{"--threads", "65", "a"}, "bad value for --threads: \"65\""},
        {{"--rule", "B9/S", "a"}, "bad value for --rule: \"B9/S\""},
        {{"-x", "a"}, "unknown option -x"},
    };
    for (const auto& [arguments, expected] : cases) {
        RunnerOptions options;
        std::string error;
        // Prints the expected message on failure, which tells which entry of the table was
        // accepted.
        EXPECT_FALSE(parse_runner_options(arguments, options, error)) << expected;
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
}  // namespace morvel
